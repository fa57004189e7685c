// A thousand load-and-clear cycles of one model: every cycle's GPU buffers and
// textures are gone after its clear, and resident memory stays flat once warm.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "residentMemory.h"
#include "tkTestGL.h"
#include "tkTestScene.h"
#include "tkxTestLoader.h"

namespace {

constexpr int kCycles = 1000;
constexpr int kWarmUpCycles = 100;
// Share of the warm reading that memory may still gain: 200000 kB after warm-up allows at most
// 210000 kB at the end.
constexpr double kAllowedGrowth = 0.05;

// Plain copies of GL names, taken while the model is loaded, because the test asks GL about the
// same names after clear().
struct GLNames {
    std::vector<GLuint> buffers;
    std::vector<GLuint> textures;
};

// Every buffer and texture name the loader's records hold (0 means none made).
GLNames namesHeldBy(const tkxTestLoader& loader) {
    GLNames names;
    for (const tkxAssimpMeshHelper& record : loader.meshes) {
        for (GLuint id : {record.vbo.getVertexId(), record.vbo.getNormalId(), record.vbo.getTexCoordId(),
                          record.vbo.getColorId(), record.vbo.getIndexId()}) {
            if (id != 0) names.buffers.push_back(id);
        }
        if (record.texture.getTextureId() != 0) names.textures.push_back(record.texture.getTextureId());
    }
    return names;
}

// The skinned scene: a textured square weighted to two bones, one animation that
// moves both bone nodes.
std::string writeSkinnedModel(const tkTestDataFolder& folder) {
    tkTestScene s = tkTestTwoBoneQuadScene("skin.bmp");
    tkTestAnimation bend;
    bend.name = "bend";
    bend.duration = 10;
    // Over the 10 ticks the upper bone slides one unit along x and turns 90 degrees about z (w and
    // z both 0.7071); the lower bone has position keys alone.
    bend.channels.push_back({"upper", {{0, aiVector3D(0, 1, 0)}, {10, aiVector3D(1, 1, 0)}},
                             {{0, aiQuaternion(1, 0, 0, 0)}, {10, aiQuaternion(0.7071f, 0, 0, 0.7071f)}}, {}});
    bend.channels.push_back({"lower", {{0, aiVector3D(0, 1, 0)}, {10, aiVector3D(0, 2, 0)}}, {}, {}});
    s.animations.push_back(bend);
    folder.writeImage("skin.bmp", 8, 8);
    const std::string path = folder.path("skinned.assbin");
    return s.write(path) ? path : "";
}

// The path comes from a function because the skinned model can be written only once the test has
// its folder.
struct SoakCase {
    const char* label;
    std::function<std::string(const tkTestDataFolder&)> modelPath;  // absolute; "" on failure
};

const SoakCase kCases[] = {
    {"kelbCube", [](const tkTestDataFolder&) { return std::string(TK_SOURCE_DIR) + "/data/kelbCube.dae"; }},
    {"skinned", writeSkinnedModel},
};

class LoadClearSoak : public GLTest, public ::testing::WithParamInterface<SoakCase> {};

// One viewer-like use of a model: load, animate, read the animated mesh, draw.
void useOnce(tkxTestLoader& loader, const std::string& path, int cycle) {
    // ASSERT_TRUE returns from this helper, so nothing below runs on a model that failed to load.
    ASSERT_TRUE(loader.loadModel(path, true)) << "cycle " << cycle;
    loader.setAnimation(0);
    loader.setPosition(512, 384, 0);
    // Steps the pose from 0 to 0.999 over the cycles: cycle 250 shows the animation at 0.25.
    loader.setNormalizedTime(0.001f * float(cycle % 1000));
    (void)loader.getCurrentAnimatedMesh(0);
    loader.drawFaces();
}

// One loader serves the whole run, so anything a clear leaves behind would add up from cycle to
// cycle.
TEST_P(LoadClearSoak, EveryCycleReleasesItsGPUObjectsAndMemoryStaysFlat) {
    // The folder's constructor changes the working directory, which is why the model path has to
    // be absolute.
    tkTestDataFolder folder;
    const std::string path = GetParam().modelPath(folder);
    ASSERT_FALSE(path.empty());
    tkxTestLoader loader;
    long warmKb = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        useOnce(loader, path, cycle);
        const GLNames names = namesHeldBy(loader);
        ASSERT_FALSE(names.buffers.empty()) << "cycle " << cycle;
        ASSERT_FALSE(names.textures.empty()) << "cycle " << cycle;
        // Shows that the names are live objects first; otherwise the false answers after clear()
        // would prove nothing.
        for (GLuint id : names.buffers) ASSERT_TRUE(glIsBuffer(id)) << "cycle " << cycle << " buffer " << id;
        for (GLuint id : names.textures) ASSERT_TRUE(glIsTexture(id)) << "cycle " << cycle << " texture " << id;

        loader.clear();
        glFinish();
        // GL may hand out a deleted name again, so this has to come before the next cycle loads.
        for (GLuint id : names.buffers) ASSERT_FALSE(glIsBuffer(id)) << "cycle " << cycle << " buffer " << id;
        for (GLuint id : names.textures) ASSERT_FALSE(glIsTexture(id)) << "cycle " << cycle << " texture " << id;

        // Taken after the 100th clear (cycle 99), so this reading and the final one both see the
        // loader empty.
        if (cycle + 1 == kWarmUpCycles) warmKb = readResidentMemory().currentKb;
    }
    const long finalKb = readResidentMemory().currentKb;
    // A baseline of 0 would also make the limit below 0.
    ASSERT_GT(warmKb, 0);
    RecordProperty("residentKbAfterWarmUp", std::to_string(warmKb));
    RecordProperty("residentKbAtEnd", std::to_string(finalKb));
    std::printf("%s: resident %ld kB after %d cycles, %ld kB after %d\n", GetParam().label, warmKb,
                kWarmUpCycles, finalKb, kCycles);
    EXPECT_LE(double(finalKb), double(warmKb) * (1 + kAllowedGrowth));
}

// The label becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Models, LoadClearSoak, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SoakCase>& info) { return std::string(info.param.label); });

}  // namespace
