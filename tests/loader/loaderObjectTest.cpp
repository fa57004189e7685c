// The loader object: construction, clear, destruction and the plain accessors.
#include <gtest/gtest.h>

#include "tkLog.h"
#include "tkTestScene.h"
#include "tkxTestLoader.h"

namespace {

// Checks what a loader holds when new, after clear and without a model, and exactly what it prints
// at each of those points. The fixture raises the log level to verbose for each test, because the
// line that clear prints appears only at that level, and lowers it to warning afterwards. Tests
// that need a model hand over a scene built in memory, so no file is read. Output is compared
// whole, which catches extra lines as well as missing ones.
class LoaderObject : public ::testing::Test {
protected:
    void SetUp() override { tkSetLogLevel(TK_LOG_VERBOSE); }
    void TearDown() override { tkSetLogLevel(TK_LOG_WARNING); }
};

// The returned pointer owns the scene until adopt releases it to the loader, which must then free
// it.
std::unique_ptr<aiScene> oneQuadScene() {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::quad("q"));
    s.materials.push_back({});
    s.root.meshes = {0};
    return s.build();
}

// The capture starts before the loader exists because the constructor itself clears, and so
// prints.
TEST_F(LoaderObject, NewLoaderHoldsNothingAndLogsItsClearOnce) {
    testing::internal::CaptureStdout();
    tkxTestLoader loader;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TK: TK_VERBOSE: deleting gl resources\n");
    EXPECT_EQ(loader.scene, nullptr);
    EXPECT_TRUE(loader.meshes.empty());
    EXPECT_EQ(loader.getPosition(), tkVec3f(0, 0, 0));
    EXPECT_EQ(loader.getScale(), tkVec3f(1, 1, 1));
    EXPECT_EQ(loader.getSceneCenter(), tkVec3f(0, 0, 0));
    EXPECT_EQ(loader.getNormalizedScale(), 1.0f);  // until the first measurement
    EXPECT_EQ(loader.currentAnimation, 0);
    EXPECT_EQ(loader.animationTime, 0.0f);
}

TEST_F(LoaderObject, ConstructionBelowTheThresholdPrintsNothing) {
    tkSetLogLevel(TK_LOG_WARNING);
    testing::internal::CaptureStdout();
    tkxTestLoader loader;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Values of very different size would show any rounding if the position went through arithmetic on
// its way in or out.
TEST_F(LoaderObject, PositionIsStoredExactlyAndClearResetsIt) {
    tkxTestLoader loader;
    loader.setPosition(512, 384, 0);
    EXPECT_EQ(loader.getPosition(), tkVec3f(512, 384, 0));
    loader.setPosition(0.1f, -3e7f, 1e-20f);
    EXPECT_EQ(loader.getPosition(), tkVec3f(0.1f, -3e7f, 1e-20f));
    testing::internal::CaptureStdout();
    loader.clear();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TK: TK_VERBOSE: deleting gl resources\n");
    EXPECT_EQ(loader.getPosition(), tkVec3f(0, 0, 0));
    EXPECT_EQ(loader.getScale(), tkVec3f(1, 1, 1));
}

// The fields are set by hand because adopt only stores the scene and measures nothing. Clear
// resets the scene and the animation state but leaves the centre and the normalised scale as they
// were.
TEST_F(LoaderObject, ClearDropsTheSceneButKeepsTheMeasurement) {
    tkxTestLoader loader;
    loader.adopt(oneQuadScene());
    loader.sceneCenter = aiVector3D(1, 2, 3);
    loader.normalizedScale = 0.1;
    loader.currentAnimation = 4;
    loader.animationTime = 7;
    loader.lastUpdateTime = 7;
    loader.clear();
    EXPECT_EQ(loader.scene, nullptr);
    EXPECT_EQ(loader.getSceneCenter(), tkVec3f(1, 2, 3));
    EXPECT_EQ(loader.getNormalizedScale(), 0.1f);  // the float nearest to 0.1
    EXPECT_EQ(loader.currentAnimation, 0);
    EXPECT_EQ(loader.animationTime, 0.0f);
    EXPECT_EQ(loader.lastUpdateTime, 0.0f);
    // The first clear must leave the scene pointer null, otherwise this second one would release
    // the same scene twice.
    loader.clear();  // nothing left to release
    EXPECT_EQ(loader.scene, nullptr);
}

// The loader lives on the heap so that reset runs its destructor inside the capture. Even at
// verbose level it must not print the line that clear prints.
TEST_F(LoaderObject, DestructionWithAModelLogsNothing) {
    auto loader = std::make_unique<tkxTestLoader>();
    loader->adopt(oneQuadScene());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    loader.reset();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(LoaderObject, PerMeshGettersWithoutAModelLogAndGiveDefaults) {
    tkxTestLoader loader;
    // With no meshes even index 0 is out of range, and -1 must be logged as a signed number rather
    // than wrap to a large unsigned one.
    for (int index : {0, -1, 3}) {
        const std::string line = "TK: TK_LOG_ERROR: couldn't find mesh " + std::to_string(index) +
                                 " there's only 0\n";
        // Each getter has its own capture, so each is shown to log its own line.
        testing::internal::CaptureStderr();
        const tkTexture texture = loader.getTextureForMesh(index);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
        EXPECT_FALSE(texture.isAllocated());

        testing::internal::CaptureStderr();
        const tkMaterial material = loader.getMaterialForMesh(index);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
        EXPECT_EQ(material.getDiffuseColor(), tkFloatColor(0.8f, 0.8f, 0.8f, 1));
        EXPECT_EQ(material.getAmbientColor(), tkFloatColor(0.2f, 0.2f, 0.2f, 1));
        EXPECT_EQ(material.getSpecularColor(), tkFloatColor(0, 0, 0, 1));
        EXPECT_EQ(material.getEmissiveColor(), tkFloatColor(0, 0, 0, 1));
        EXPECT_EQ(material.getShininess(), 0.2f);
    }
}

}  // namespace
