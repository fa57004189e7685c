// Bad inputs, one row each: what the loader logs for them, what it answers, and that
// the answer is still safe to animate and draw. Run under the sanitizers, each row
// also proves the load leaks nothing and touches no memory it should not.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "tkLog.h"
#include "tkTestGL.h"
#include "tkTestLines.h"
#include "tkTestScene.h"
#include "tkxTestLoader.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string randomBytes(size_t count) {
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& b : bytes) b = char(random());
    return bytes;
}

// One quad with a plain material, optionally naming a diffuse texture.
tkTestScene quadScene(const char* texture = nullptr) {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::quad("quad"));
    s.materials.push_back({});
    if (texture) s.materials[0].diffuseTexture = texture;
    s.root.meshes = {0};
    return s;
}

void writeScene(const tkTestDataFolder& folder, const tkTestScene& s, const std::string& name) {
    ASSERT_TRUE(s.write(folder.path(name))) << name;
}

// A quad whose material holds its number values with a type Assimp does not know, as
// a corrupt file can: its validation lets them through to the loader.
void writeSceneWithBrokenMaterialValues(const tkTestDataFolder& folder, const std::string& name) {
    const std::unique_ptr<aiScene> scene = quadScene().build();
    aiMaterial* material = scene->mMaterials[0];
    const int one = 1;
    const auto unknownType = static_cast<aiPropertyTypeInfo>(0xF9FC);
    for (const char* key : {"$mat.blend", "$mat.twosided", "$mat.shininess", "$clr.diffuse"})
        material->AddBinaryProperty(&one, sizeof one, key, 0, 0, unknownType);
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene.get(), "assbin", folder.path(name)), AI_SUCCESS);
}

const std::string kData = "../../../data/";
const std::string kError = "TK: TK_LOG_ERROR: ";

struct BadInput {
    const char* what;
    std::string name;  // passed to loadModel
    void (*prepare)(const tkTestDataFolder&);
    std::vector<std::string> errors;   // the whole of standard error, line by line
    std::vector<std::string> printed;  // lines that standard output must hold
    bool loads;
    unsigned meshes;
    bool textureAllocated;
    friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.what; }
};

const BadInput kBadInputs[] = {
    {"a missing file", "missing.dae", [](const tkTestDataFolder&) {},
     {kError + "tkxAssimpModelLoader: Unable to open file \"" + kData + "missing.dae\"."},
     {},
     false, 0, false},
    {"an empty file", "empty.assbin", [](const tkTestDataFolder& f) { f.writeFile("empty.assbin", ""); },
     {kError + "tkxAssimpModelLoader: Unexpected EOF"},
     {},
     false, 0, false},
    {"a directory", "folder.dae", [](const tkTestDataFolder& f) { f.path("folder.dae/inside"); },
     {kError + "tkxAssimpModelLoader: Unable to read file, malformed XML"},
     {},
     false, 0, false},
    {"a truncated COLLADA file", "half.dae",
     [](const tkTestDataFolder& f) {
         const std::string whole = readFile(std::string(TK_SOURCE_DIR) + "/data/kelbCube.dae");
         ASSERT_GT(whole.size(), 1000u);
         f.writeFile("half.dae", whole.substr(0, whole.size() / 2));
     },
     {kError + "tkxAssimpModelLoader: Unable to read file, malformed XML"},
     {},
     false, 0, false},
    {"random bytes with a model extension", "noise.dae",
     [](const tkTestDataFolder& f) { f.writeFile("noise.dae", randomBytes(4096)); },
     {kError + "tkxAssimpModelLoader: Unable to read file, malformed XML"},
     {},
     false, 0, false},
    {"a good binary scene named as COLLADA", "quad.dae",
     [](const tkTestDataFolder& f) { writeScene(f, quadScene(), "quad.dae"); },
     {kError + "tkxAssimpModelLoader: Unable to read file, malformed XML"},
     {},
     false, 0, false},
    {"a good binary scene with an unknown extension", "quad.model",
     [](const tkTestDataFolder& f) { writeScene(f, quadScene(), "quad.model"); },
     {},
     {"TK: TK_VERBOSE: loading mesh 0", "TK: TK_VERBOSE: no animations"},
     true, 1, false},
    {"spaces and non-ASCII characters in the names", "my models/kélb cübe ñ.assbin",
     [](const tkTestDataFolder& f) {
         writeScene(f, quadScene("skins/grün haut.bmp"), "my models/kélb cübe ñ.assbin");
         f.writeImage("my models/skins/grün haut.bmp", 4, 2);
     },
     {},
     {"TK: TK_VERBOSE: loading image from skins/grün haut.bmp",
      "TK: TK_VERBOSE: texture width: 4.000000 height 2.000000"},
     true, 1, true},
    {"a missing texture", "quad.assbin",
     [](const tkTestDataFolder& f) { writeScene(f, quadScene("gone.png"), "quad.assbin"); },
     {kError + "error loading image quad.assbin gone.png"},
     {"TK: TK_VERBOSE: loading image from gone.png"},
     true, 1, false},
    {"a texture that is not an image", "quad.assbin",
     [](const tkTestDataFolder& f) {
         writeScene(f, quadScene("notes.png"), "quad.assbin");
         f.writeFile("notes.png", "these are notes, not pixels\n");
     },
     {kError + "tkLoadImage(): couldn't load image from \"" + kData + "notes.png\": cannot decode the file",
      kError + "error loading image quad.assbin notes.png"},
     {"TK: TK_VERBOSE: loading image from notes.png"},
     true, 1, false},
    {"a texture of 1 by 4096 pixels", "quad.assbin",
     [](const tkTestDataFolder& f) {
         writeScene(f, quadScene("strip.bmp"), "quad.assbin");
         f.writeImage("strip.bmp", 1, 4096);
     },
     {},
     {"TK: TK_VERBOSE: loading image from strip.bmp",
      "TK: TK_VERBOSE: texture width: 1.000000 height 4096.000000"},
     true, 1, true},
    {"material values of an unknown type", "broken-material.assbin",
     [](const tkTestDataFolder& f) { writeSceneWithBrokenMaterialValues(f, "broken-material.assbin"); },
     {},
     {"TK: TK_VERBOSE: finished loading gl resources"},
     true, 1, false},
    {"a scene with no meshes", "empty-scene.assbin",
     [](const tkTestDataFolder& f) { writeScene(f, tkTestScene{}, "empty-scene.assbin"); },
     {kError + "tkxAssimpModelLoader: Validation failed: aiScene::mNumMeshes is 0. At least one mesh must be there"},
     {},
     false, 0, false},
};

class BadInputs : public GLTest, public ::testing::WithParamInterface<BadInput> {
protected:
    void SetUp() override {
        GLTest::SetUp();
        tkSetLogLevel(TK_LOG_VERBOSE);
    }
    void TearDown() override { tkSetLogLevel(TK_LOG_WARNING); }

    tkTestDataFolder folder;
    tkxTestLoader loader;
};

TEST_P(BadInputs, LogTheReasonAndGiveANeutralResult) {
    const BadInput& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.prepare(folder));

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool loaded = loader.loadModel(c.name, false);
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(tkTestLines(errors), c.errors);
    const std::vector<std::string> printedLines = tkTestLines(printed);
    ASSERT_GE(printedLines.size(), 2u) << printed;
    EXPECT_EQ(printedLines[0], "TK: TK_VERBOSE: loading model " + kData + c.name);
    for (const std::string& line : c.printed) {
        EXPECT_NE(std::find(printedLines.begin(), printedLines.end(), line), printedLines.end())
            << "missing: " << line << "\nin:\n" << printed;
    }
    EXPECT_EQ(loaded, c.loads);
    EXPECT_EQ(loader.scene != nullptr, c.loads);
    EXPECT_EQ(loader.meshes.size(), c.meshes);
    EXPECT_EQ(loader.getTextureForMesh(0).isAllocated(), c.textureAllocated);

    // Whatever came of it, the loader stays usable.
    tkSetLogLevel(TK_LOG_SILENT);
    loader.setNormalizedTime(0.5f);
    loader.getCurrentAnimatedMesh(0);
    loader.drawFaces();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    loader.clear();
}

INSTANTIATE_TEST_SUITE_P(Rows, BadInputs, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             std::string name;
                             bool upper = false;
                             for (const char* p = info.param.what; *p; ++p) {
                                 if (*p == ' ') upper = true;
                                 else if (std::isalnum(static_cast<unsigned char>(*p))) {
                                     name += upper ? char(std::toupper(*p)) : *p;
                                     upper = false;
                                 }
                             }
                             return name;
                         });

}  // namespace

class MaterialValues : public GLTest {};

// Broken values count as absent: the record keeps the defaults.
TEST_F(MaterialValues, BrokenOnesKeepTheDefaults) {
    tkTestDataFolder folder;
    ASSERT_NO_FATAL_FAILURE(writeSceneWithBrokenMaterialValues(folder, "broken-material.assbin"));
    tkxTestLoader loader;
    ASSERT_TRUE(loader.loadModel("broken-material.assbin", false));
    ASSERT_EQ(loader.meshes.size(), 1u);
    const tkMaterial defaults;
    EXPECT_EQ(loader.meshes[0].blendMode, TK_BLENDMODE_DISABLED);
    EXPECT_FALSE(loader.meshes[0].twoSided);
    EXPECT_EQ(loader.meshes[0].material.getShininess(), defaults.getShininess());
    EXPECT_EQ(loader.meshes[0].material.getDiffuseColor(), defaults.getDiffuseColor());
}
