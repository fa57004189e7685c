// Bad inputs, one row each: what the loader logs for them, what it answers, and that
// the answer is still safe to animate and draw. Run under the sanitizers, each row
// also proves the load leaks nothing and touches no memory it should not.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "tkLog.h"
#include "tkTestGL.h"
#include "tkTestLines.h"
#include "tkTestScene.h"
#include "tkxTestLoader.h"

namespace {

// Writes a damaged or unusual file into a data folder, loads it with the real loader and checks
// what comes of it. The small writer functions each produce one bad material value under one
// shared file name, and two tables reuse them. The first table drives a test of the log lines, the
// load result and whether the loader can still animate, draw and clear; the second drives a test
// of the values that end up in the mesh record. A row's prepare function has to run before
// loadModel, since it creates the file to be read.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The seed is fixed and the sequence of mt19937 is set by the C++ standard, so the file has the
// same bytes in every run.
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
    // Without a name the material has no texture, so the loader has no image to look for.
    if (texture) s.materials[0].diffuseTexture = texture;
    s.root.meshes = {0};
    return s;
}

// A failed ASSERT returns only from the function it stands in, so tests call the writers through
// ASSERT_NO_FATAL_FAILURE to stop as well.
void writeScene(const tkTestDataFolder& folder, const tkTestScene& s, const std::string& name) {
    ASSERT_TRUE(s.write(folder.path(name))) << name;
}

// The longest path an aiString holds, 1023 bytes, through folders of 11.
std::string longestTexturePath() {
    // Folders are added while the length is below 1001, which gives 91 of them and exactly 1001
    // bytes. Many short folders keep each single name well within what file systems accept.
    std::string path;
    while (path.size() + 11 + 11 < 1023) path += "d123456789/";
    // Fills what is left: 1023 - 1001 - 4 = 18 letters and the four bytes of the extension.
    path += std::string(1023 - path.size() - 4, 'x') + ".bmp";
    return path;
}

const std::string kData = "../../../data/";
const std::string kError = "TK: TK_LOG_ERROR: ";
const std::string kFinished = "TK: TK_VERBOSE: finished loading gl resources";

// Standard error has to match errors completely, so a row with an empty list demands silence
// there. printed names only the lines that matter among everything written to standard output.
struct BadInput {
    const char* what;
    std::string name;  // passed to loadModel
    // A plain function pointer takes both the named writers and the lambdas in the table, as long
    // as those capture nothing.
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
    {"a scene with no meshes", "empty-scene.assbin",
     [](const tkTestDataFolder& f) { writeScene(f, tkTestScene{}, "empty-scene.assbin"); },
     {kError + "tkxAssimpModelLoader: Validation failed: aiScene::mNumMeshes is 0. At least one mesh must be there"},
     {},
     false, 0, false},
};

// "a blend value" -> "aBlendValue"
std::string rowName(const char* what) {
    // GoogleTest accepts only letters, digits and underscores in these names, and they must be
    // unique within a table. A hyphen is dropped without starting a new word, so "a two-sided
    // value of 256 ints" becomes "aTwosidedValueOf256Ints".
    std::string name;
    bool upper = false;
    for (const char* p = what; *p; ++p) {
        // A space only sets the flag, which stays set until a letter or digit uses it up.
        if (*p == ' ') upper = true;
        else if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? char(std::toupper(*p)) : *p;
            upper = false;
        }
    }
    return name;
}

class LoadTest : public GLTest {
protected:
    void SetUp() override {
        // The base sets up first, since this override would otherwise replace it.
        GLTest::SetUp();
        tkSetLogLevel(TK_LOG_VERBOSE);
    }
    void TearDown() override { tkSetLogLevel(TK_LOG_WARNING); }

    // Loads `name`, expecting exactly `errors` on standard error and `printed` among
    // the lines of standard output, after the first one; returns loadModel's answer.
    bool loadAndExpectLog(const std::string& name, const std::vector<std::string>& errors,
                          const std::vector<std::string>& printed) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool loaded = loader.loadModel(name, false);
        const std::string errorText = testing::internal::GetCapturedStderr();
        const std::string printedText = testing::internal::GetCapturedStdout();

        EXPECT_EQ(tkTestLines(errorText), errors);
        const std::vector<std::string> printedLines = tkTestLines(printedText);
        EXPECT_GE(printedLines.size(), 2u) << printedText;
        if (!printedLines.empty()) {
            EXPECT_EQ(printedLines[0], "TK: TK_VERBOSE: loading model " + kData + name);
        }
        for (const std::string& line : printed) {
            EXPECT_NE(std::find(printedLines.begin(), printedLines.end(), line), printedLines.end())
                << "missing: " << line << "\nin:\n" << printedText;
        }
        return loaded;
    }

    // Whatever came of the load, the loader stays usable.
    void expectStillUsable() {
        tkSetLogLevel(TK_LOG_SILENT);
        loader.setNormalizedTime(0.5f);
        loader.getCurrentAnimatedMesh(0);
        loader.drawFaces();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        loader.clear();
    }

    // Members are destroyed in reverse order, so the loader goes before the folder whose files it
    // has read.
    tkTestDataFolder folder;
    tkxTestLoader loader;
};

class BadInputs : public LoadTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputs, LogTheReasonAndGiveANeutralResult) {
    const BadInput& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.prepare(folder));

    const bool loaded = loadAndExpectLog(c.name, c.errors, c.printed);
    EXPECT_EQ(loaded, c.loads);
    EXPECT_EQ(loader.scene != nullptr, c.loads);
    EXPECT_EQ(loader.meshes.size(), c.meshes);
    EXPECT_EQ(loader.getTextureForMesh(0).isAllocated(), c.textureAllocated);
    expectStillUsable();
}

INSTANTIATE_TEST_SUITE_P(Rows, BadInputs, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return rowName(info.param.what); });

// Hostile material values, each in a plain quad's material written as a file holds
// it: Assimp's validation lets every one through to the loader. The record must hold
// each value as exactly one number (a colour as three or four), or not at all.
struct MaterialRecord {
    float shininess = tkMaterial().getShininess();
    tkBlendMode blendMode = TK_BLENDMODE_DISABLED;
    bool twoSided = false;
    tkFloatColor diffuse = tkMaterial().getDiffuseColor();

    MaterialRecord withShininess(float v) const { MaterialRecord r = *this; r.shininess = v; return r; }
    MaterialRecord withBlendMode(tkBlendMode v) const { MaterialRecord r = *this; r.blendMode = v; return r; }
    MaterialRecord withTwoSided() const { MaterialRecord r = *this; r.twoSided = true; return r; }
    MaterialRecord withDiffuse(tkFloatColor v) const { MaterialRecord r = *this; r.diffuse = v; return r; }
};
const MaterialRecord kDefaults;

const std::string kHostile = "hostile.assbin";
const std::string kMalformedPath = kError + "error loading image " + kHostile + ": malformed texture path";
const unsigned kDiffuse = aiTextureType_DIFFUSE;
const auto kUnknownType = static_cast<aiPropertyTypeInfo>(0xF9FC);

tkTestRawProperty shininess(aiPropertyTypeInfo type, const std::string& bytes) {
    return {"$mat.shininess", 0, type, bytes};
}
tkTestRawProperty blend(aiPropertyTypeInfo type, const std::string& bytes) { return {"$mat.blend", 0, type, bytes}; }
tkTestRawProperty twoSided(aiPropertyTypeInfo type, const std::string& bytes) {
    return {"$mat.twosided", 0, type, bytes};
}
tkTestRawProperty diffuse(aiPropertyTypeInfo type, const std::string& bytes) {
    return {"$clr.diffuse", 0, type, bytes};
}
tkTestRawProperty texturePath(const std::string& storedBytes) {
    return {"$tex.file", kDiffuse, aiPTI_String, storedBytes};
}
// Each number type's bytes, and a string as Assimp stores one.
std::string floats(float v, int count = 1) { return tkTestBytes(v, count); }
std::string ints(int v, int count = 1) { return tkTestBytes(v, count); }
std::string text(const std::string& t) { return tkTestStoredString(t); }
std::string floatList(std::vector<float> values) {
    std::string bytes;
    for (float v : values) bytes += tkTestBytes(v, 1);
    return bytes;
}

struct HostileMaterial {
    const char* what;
    std::vector<tkTestRawProperty> properties;
    MaterialRecord record;
    std::vector<std::string> errors = {};  // the whole of standard error, line by line
    std::vector<std::string> printed = {kFinished};
    std::vector<std::string> images = {};  // 2 by 2 images written into the data folder
    bool textureAllocated = false;
    friend void PrintTo(const HostileMaterial& c, std::ostream* os) { *os << c.what; }
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

const HostileMaterial kHostileMaterials[] = {
    {"material values of an unknown type",
     {blend(kUnknownType, tkTestBytes(1, 1)), twoSided(kUnknownType, tkTestBytes(1, 1)),
      shininess(kUnknownType, tkTestBytes(1, 1)), diffuse(kUnknownType, tkTestBytes(1, 1))},
     kDefaults},
    // Stored longer than their one value: read as that one value.
    {"a shininess of 256 floats", {shininess(aiPTI_Float, floats(7.5f, 256))}, kDefaults.withShininess(7.5f)},
    {"a blend value of 256 ints", {blend(aiPTI_Integer, ints(1, 256))}, kDefaults.withBlendMode(TK_BLENDMODE_ADD)},
    {"a two-sided value of 256 ints", {twoSided(aiPTI_Integer, ints(1, 256))}, kDefaults.withTwoSided()},
    {"a diffuse colour of 256 floats", {diffuse(aiPTI_Float, floats(0.5f, 256))},
     kDefaults.withDiffuse({0.5f, 0.5f, 0.5f, 0.5f})},
    // Stored as the file has it; only what reaches OpenGL is limited.
    {"a shininess above what OpenGL takes", {shininess(aiPTI_Float, floats(1000.f))}, kDefaults.withShininess(1000)},

    // Texture paths: the stored length must agree with the data and fit an aiString.
    {"a texture path stored 2000 bytes long", {texturePath(text(std::string(2000, 'a')))}, kDefaults,
     {kMalformedPath}},
    {"a texture path stored 1024 bytes long", {texturePath(text(std::string(1024, 'a')))}, kDefaults,
     {kMalformedPath}},
    // 4 + length + 1 wraps around in Assimp's own check, which then passes.
    {"a texture path whose stored length wraps around", {texturePath(tkTestStoredString(0xFFFFFFFEu, "skin.bmp"))},
     kDefaults, {kMalformedPath}, {kFinished}, {"skin.bmp"}},
    {"a texture path stored shorter than its data", {texturePath(tkTestStoredString(4, "skin.bmp"))}, kDefaults,
     {kMalformedPath}, {kFinished}, {"skin.bmp"}},
    {"the longest texture path that fits", {texturePath(text(longestTexturePath()))}, kDefaults, {},
     {"TK: TK_VERBOSE: loading image from " + longestTexturePath(),
      "TK: TK_VERBOSE: texture width: 2.000000 height 2.000000"},
     {longestTexturePath()}, true},
    // aiGetMaterialTexture reads the texture's mapping with no bound on the count.
    {"a texture mapping of 256 ints",
     {texturePath(text("skin.bmp")), {"$tex.mapping", kDiffuse, aiPTI_Integer, ints(0, 256)}}, kDefaults, {},
     {"TK: TK_VERBOSE: loading image from skin.bmp", "TK: TK_VERBOSE: texture width: 2.000000 height 2.000000"},
     {"skin.bmp"}, true},

    // Strings: one plain number or nothing.
    {"a shininess that is not a number", {shininess(aiPTI_String, text("abc"))}, kDefaults},
    {"a diffuse colour that is not a number", {diffuse(aiPTI_String, text("abc"))}, kDefaults},
    {"a shininess of three numbers in a string", {shininess(aiPTI_String, text("1e30 1e30 1e30"))}, kDefaults},
    {"a shininess with an empty exponent", {shininess(aiPTI_String, text("5e"))}, kDefaults},
    {"a blend value of two numbers in a string", {blend(aiPTI_String, text("1 1"))}, kDefaults},
    {"a shininess as one plain number in a string", {shininess(aiPTI_String, text("32"))},
     kDefaults.withShininess(32)},
    {"a two-sided value as one plain number in a string", {twoSided(aiPTI_String, text("1"))},
     kDefaults.withTwoSided()},
    {"a blend value of eleven digits in a string", {blend(aiPTI_String, text("12345678901"))}, kDefaults},
    // A string's bytes under a type Assimp does not know: its queries would parse it.
    {"a blend value as a string of an unknown type", {blend(kUnknownType, text("1"))}, kDefaults},
    // A float's string is parsed whole and correctly rounded; beyond float's range it
    // is absent, below it rounds to zero.
    {"a shininess of twenty nines in a string", {shininess(aiPTI_String, text("99999999999999999999"))},
     kDefaults.withShininess(99999999999999999999.f)},
    {"a shininess of 3e19 in twenty digits", {shininess(aiPTI_String, text("30000000000000000000"))},
     kDefaults.withShininess(3e19f)},
    {"a shininess of thirty digits and a fraction",
     {shininess(aiPTI_String, text("123456789012345678901234567890.5"))},
     kDefaults.withShininess(123456789012345678901234567890.5f)},
    {"a shininess with a twenty digit exponent", {shininess(aiPTI_String, text("1e99999999999999999999"))},
     kDefaults},
    {"a shininess of zero with an exponent of 400", {shininess(aiPTI_String, text("0e400"))},
     kDefaults.withShininess(0)},
    {"a shininess beyond floats range in a string", {shininess(aiPTI_String, text("3.5e38"))}, kDefaults},
    {"a shininess below floats range in a string", {shininess(aiPTI_String, text("1e-50"))},
     kDefaults.withShininess(0)},

    // A double is read as a string by Assimp's integer query, so it is absent there;
    // two bytes are neither an int nor Assimp's one-byte boolean; four bytes are no
    // whole double.
    {"a blend value stored as a double", {blend(aiPTI_Double, "0000 1 1")}, kDefaults},
    {"a blend value of two bytes", {blend(aiPTI_Buffer, "\x01\x01")}, kDefaults},
    {"a shininess of half a double", {shininess(aiPTI_Double, floats(7.5f))}, kDefaults},
    // A float is truncated toward zero where that is an int, and absent elsewhere.
    {"a two-sided value of 1.5 as a float", {twoSided(aiPTI_Float, floats(1.5f))}, kDefaults.withTwoSided()},
    {"a two-sided value of 0.5 as a float", {twoSided(aiPTI_Float, floats(0.5f))}, kDefaults},
    {"a two-sided value of NaN as a float", {twoSided(aiPTI_Float, floats(kNaN))}, kDefaults},
    {"a two-sided value of 1e30 as a float", {twoSided(aiPTI_Float, floats(1e30f))}, kDefaults},
    {"a two-sided value of minus 1e30 as a float", {twoSided(aiPTI_Float, floats(-1e30f))}, kDefaults},
    {"a two-sided value of 2 to the 31 as a float", {twoSided(aiPTI_Float, floats(2147483648.f))}, kDefaults},
    {"a two-sided value of minus 2 to the 31 as a float", {twoSided(aiPTI_Float, floats(-2147483648.f))},
     kDefaults.withTwoSided()},
    {"a blend value of NaN as a float", {blend(aiPTI_Float, floats(kNaN))}, kDefaults},
    {"a blend value of 0.5 as a float", {blend(aiPTI_Float, floats(0.5f))},
     kDefaults.withBlendMode(TK_BLENDMODE_ALPHA)},

    // Colours: fewer than three components are no colour; three give alpha 1.
    {"a diffuse colour of one float", {diffuse(aiPTI_Float, floats(0.5f))}, kDefaults},
    {"a diffuse colour of two floats", {diffuse(aiPTI_Float, floatList({0.5f, 0.25f}))}, kDefaults},
    {"a diffuse colour of one double", {diffuse(aiPTI_Double, tkTestBytes(0.5, 1))}, kDefaults},
    {"a diffuse colour of three floats", {diffuse(aiPTI_Float, floatList({0.5f, 0.25f, 1}))},
     kDefaults.withDiffuse({0.5f, 0.25f, 1, 1})},
};

class HostileMaterials : public LoadTest, public ::testing::WithParamInterface<HostileMaterial> {};

TEST_P(HostileMaterials, ReachTheRecordAsOneNumberOrNotAtAll) {
    const HostileMaterial& c = GetParam();
    tkTestScene s = quadScene();
    s.materials[0].rawProperties = c.properties;
    ASSERT_NO_FATAL_FAILURE(writeScene(folder, s, kHostile));
    for (const std::string& image : c.images) folder.writeImage(image, 2, 2);

    ASSERT_TRUE(loadAndExpectLog(kHostile, c.errors, c.printed));
    ASSERT_EQ(loader.meshes.size(), 1u);
    const tkxAssimpMeshHelper& record = loader.meshes[0];
    EXPECT_EQ(record.material.getShininess(), c.record.shininess);
    EXPECT_EQ(record.blendMode, c.record.blendMode);
    EXPECT_EQ(record.twoSided, c.record.twoSided);
    EXPECT_EQ(record.material.getDiffuseColor(), c.record.diffuse);
    EXPECT_EQ(loader.getMaterialForMesh(0).getShininess(), c.record.shininess);
    EXPECT_EQ(loader.getTextureForMesh(0).isAllocated(), c.textureAllocated);
    expectStillUsable();
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileMaterials, ::testing::ValuesIn(kHostileMaterials),
                         [](const ::testing::TestParamInfo<HostileMaterial>& info) {
                             return rowName(info.param.what);
                         });

}  // namespace
