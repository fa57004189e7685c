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

// A quad whose material also holds `properties`, written as a file would hold them:
// Assimp's validation lets every one of these through to the loader.
void writeQuadWithProperties(const tkTestDataFolder& folder, const std::string& name,
                             const std::vector<tkTestRawProperty>& properties) {
    tkTestScene s = quadScene();
    s.materials[0].rawProperties = properties;
    writeScene(folder, s, name);
}

void writeSceneWithBrokenMaterialValues(const tkTestDataFolder& folder, const std::string& name) {
    // The cast makes a type outside the named values of aiPropertyTypeInfo. The data itself is an
    // ordinary integer 1, so only the type is wrong.
    const auto unknownType = static_cast<aiPropertyTypeInfo>(0xF9FC);
    std::vector<tkTestRawProperty> properties;
    for (const char* key : {"$mat.blend", "$mat.twosided", "$mat.shininess", "$clr.diffuse"})
        properties.push_back({key, 0, unknownType, tkTestBytes(1, 1)});
    writeQuadWithProperties(folder, name, properties);
}

// The hostile materials, each written as "hostile.assbin" into the data folder.
const std::string kHostile = "hostile.assbin";
// Assimp looks up a texture property by its key together with the texture type; the plain material
// and colour keys below use 0 there.
const unsigned kDiffuse = aiTextureType_DIFFUSE;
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

// The loader wants one float, and the file offers 256. It has to take the first and leave the
// rest, since copying them all would overrun its variable.
void shininessOf256Floats(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.shininess", 0, aiPTI_Float, tkTestBytes(7.5f, 256)}});
}
// The first integer, 1, must still arrive and select additive blending.
void blendOf256Ints(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.blend", 0, aiPTI_Integer, tkTestBytes(1, 256)}});
}
void twoSidedOf256Ints(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.twosided", 0, aiPTI_Integer, tkTestBytes(1, 256)}});
}
// A colour has room for four floats, so the first four are taken and the other 252 ignored.
void diffuseOf256Floats(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$clr.diffuse", 0, aiPTI_Float, tkTestBytes(0.5f, 256)}});
}
// Longer than an aiString can hold. The path is reported as malformed and the mesh loads without a
// texture, rather than with a path cut short.
void texturePathStored2000Long(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$tex.file", kDiffuse, aiPTI_String, tkTestStoredString(std::string(2000, 'a'))}});
}
// One byte more than the longest path that fits; together with longestTexturePathThatFits it pins
// the limit from both sides.
void texturePathStored1024Long(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$tex.file", kDiffuse, aiPTI_String, tkTestStoredString(std::string(1024, 'a'))}});
}
// 4 + length + 1 wraps around in Assimp's own check, which then passes.
void texturePathLengthWrapsAround(const tkTestDataFolder& f) {
    // In 32 bits 4 + 0xFFFFFFFE + 1 comes to 3, which is less than the size of the data. The
    // length therefore has to be compared in a way that cannot overflow.
    writeQuadWithProperties(f, kHostile, {{"$tex.file", kDiffuse, aiPTI_String, tkTestStoredString(0xFFFFFFFEu, "skin.bmp")}});
    // The image does exist, so the stored length is the only reason for the texture to be missing.
    f.writeImage("skin.bmp", 2, 2);
}
// The length says 4 while eight characters follow. Neither "skin" nor "skin.bmp" is tried: a
// length that disagrees with the data makes the whole path malformed.
void texturePathShorterThanItsData(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$tex.file", kDiffuse, aiPTI_String, tkTestStoredString(4, "skin.bmp")}});
    f.writeImage("skin.bmp", 2, 2);
}
// The image is written under the same long path, so the row passes only if every byte of the path
// survives and the file can be opened.
void longestTexturePathThatFits(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$tex.file", kDiffuse, aiPTI_String, tkTestStoredString(longestTexturePath())}});
    f.writeImage(longestTexturePath(), 2, 2);
}
// aiGetMaterialTexture reads the texture's mapping with no bound on the count.
void textureMappingOf256Ints(const tkTestDataFolder& f) {
    // The path is fine and only the mapping is oversized, so the texture must still load, with no
    // more than one mapping value ever written.
    writeQuadWithProperties(f, kHostile, {{"$tex.file", kDiffuse, aiPTI_String, tkTestStoredString("skin.bmp")},
                                          {"$tex.mapping", kDiffuse, aiPTI_Integer, tkTestBytes(0, 256)}});
    f.writeImage("skin.bmp", 2, 2);
}
// Assimp turns text into numbers when a float is asked for. Text that holds no number must leave
// the default instead of becoming 0.
void shininessNotANumber(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.shininess", 0, aiPTI_String, tkTestStoredString("abc")}});
}
void diffuseNotANumber(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$clr.diffuse", 0, aiPTI_String, tkTestStoredString("abc")}});
}
// Three numbers for one float count as no value at all, unlike an array of floats, where the first
// is taken.
void shininessOfThreeNumbersInAString(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.shininess", 0, aiPTI_String, tkTestStoredString("1e30 1e30 1e30")}});
}
// The digits before the exponent are not used on their own: the text must be a complete number, so
// the result is the default and not 5.
void shininessWithAnEmptyExponent(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.shininess", 0, aiPTI_String, tkTestStoredString("5e")}});
}
// The integer reader follows the same rule as the float one: text with two numbers is treated as
// absent.
void blendOfTwoNumbersInAString(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.blend", 0, aiPTI_String, tkTestStoredString("1 1")}});
}
// The integer query reads a double's bytes as a string.
void blendStoredAsADouble(const tkTestDataFolder& f) {
    // The eight characters fill one double. Read as a stored string, the first four are taken for
    // the length and " 1 1" remains as text, which holds two numbers.
    writeQuadWithProperties(f, kHostile, {{"$mat.blend", 0, aiPTI_Double, "0000 1 1"}});
}
// Two bytes are too few for an integer, so the value counts as absent.
void blendOfTwoBytes(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.blend", 0, aiPTI_Buffer, "\x01\x01"}});
}
// The accepted counterpart to the string cases above: text that is exactly one number is used as
// that number.
void shininessAsOnePlainNumberInAString(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.shininess", 0, aiPTI_String, tkTestStoredString("32")}});
}
void twoSidedAsOnePlainNumberInAString(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.twosided", 0, aiPTI_String, tkTestStoredString("1")}});
}
// OpenGL's fixed pipeline takes a shininess of at most 128 and raises an error above it, which is
// why the drawing test checks for GL errors afterwards.
void shininessAboveOpenGLsRange(const tkTestDataFolder& f) {
    writeQuadWithProperties(f, kHostile, {{"$mat.shininess", 0, aiPTI_Float, tkTestBytes(1000.f, 1)}});
}

// The loader prints this folder in front of a model's name, so the expected lines are built with
// it.
const std::string kData = "../../../data/";
const std::string kError = "TK: TK_LOG_ERROR: ";
const std::string kFinished = "TK: TK_VERBOSE: finished loading gl resources";
// Globals in one source file are initialised from top to bottom, so these strings must stay above
// the table that joins them.
const std::string kMalformedPath = kError + "error loading image " + kHostile + ": malformed texture path";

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

// A broken file fails the load and leaves no meshes. A broken texture or material value costs only
// that value: the load succeeds with one mesh and at most an error line.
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
         // readFile gives an empty string when the file cannot be opened. Without this check the
         // row would quietly turn into a second test of an empty file.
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
         // The material stores the texture path relative to the model's own folder, and the log
         // shows it as stored, without that folder.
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
         // Two errors are expected, in this order: the image reader says why it cannot decode the
         // file, then the loader names the model and the texture.
         writeScene(f, quadScene("notes.png"), "quad.assbin");
         f.writeFile("notes.png", "these are notes, not pixels\n");
     },
     {kError + "tkLoadImage(): couldn't load image from \"" + kData + "notes.png\": cannot decode the file",
      kError + "error loading image quad.assbin notes.png"},
     {"TK: TK_VERBOSE: loading image from notes.png"},
     true, 1, false},
    {"a texture of 1 by 4096 pixels", "quad.assbin",
     [](const tkTestDataFolder& f) {
         // Width comes first. The very narrow shape checks that neither side is assumed to be
         // square or close to the other.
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
     {kFinished},
     true, 1, false},
    {"a shininess of 256 floats", kHostile, shininessOf256Floats, {}, {kFinished}, true, 1, false},
    {"a blend value of 256 ints", kHostile, blendOf256Ints, {}, {kFinished}, true, 1, false},
    {"a two-sided value of 256 ints", kHostile, twoSidedOf256Ints, {}, {kFinished}, true, 1, false},
    {"a diffuse colour of 256 floats", kHostile, diffuseOf256Floats, {}, {kFinished}, true, 1, false},
    {"a texture path stored 2000 bytes long", kHostile, texturePathStored2000Long, {kMalformedPath},
     {kFinished}, true, 1, false},
    {"a texture path stored 1024 bytes long", kHostile, texturePathStored1024Long, {kMalformedPath},
     {kFinished}, true, 1, false},
    {"a texture path whose stored length wraps around", kHostile, texturePathLengthWrapsAround,
     {kMalformedPath}, {kFinished}, true, 1, false},
    {"a texture path stored shorter than its data", kHostile, texturePathShorterThanItsData,
     {kMalformedPath}, {kFinished}, true, 1, false},
    {"the longest texture path that fits", kHostile, longestTexturePathThatFits, {},
     {"TK: TK_VERBOSE: loading image from " + longestTexturePath(),
      "TK: TK_VERBOSE: texture width: 2.000000 height 2.000000"},
     true, 1, true},
    {"a texture mapping of 256 ints", kHostile, textureMappingOf256Ints, {},
     {"TK: TK_VERBOSE: loading image from skin.bmp", "TK: TK_VERBOSE: texture width: 2.000000 height 2.000000"},
     true, 1, true},
    {"a shininess that is not a number", kHostile, shininessNotANumber, {}, {kFinished}, true, 1, false},
    {"a diffuse colour that is not a number", kHostile, diffuseNotANumber, {}, {kFinished}, true, 1, false},
    {"a shininess of three numbers in a string", kHostile, shininessOfThreeNumbersInAString, {}, {kFinished},
     true, 1, false},
    {"a shininess with an empty exponent", kHostile, shininessWithAnEmptyExponent, {}, {kFinished}, true, 1,
     false},
    {"a blend value of two numbers in a string", kHostile, blendOfTwoNumbersInAString, {}, {kFinished}, true,
     1, false},
    {"a blend value stored as a double", kHostile, blendStoredAsADouble, {}, {kFinished}, true, 1, false},
    {"a blend value of two bytes", kHostile, blendOfTwoBytes, {}, {kFinished}, true, 1, false},
    {"a shininess above what OpenGL takes", kHostile, shininessAboveOpenGLsRange, {}, {kFinished}, true, 1,
     false},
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

// GLTest is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second test base.
class BadInputs : public GLTest, public ::testing::WithParamInterface<BadInput> {
protected:
    void SetUp() override {
        // The base sets up first, since this override would otherwise replace it.
        GLTest::SetUp();
        tkSetLogLevel(TK_LOG_VERBOSE);
    }
    void TearDown() override { tkSetLogLevel(TK_LOG_WARNING); }

    // Members are destroyed in reverse order, so the loader goes before the folder whose files it
    // has read.
    tkTestDataFolder folder;
    tkxTestLoader loader;
};

TEST_P(BadInputs, LogTheReasonAndGiveANeutralResult) {
    const BadInput& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.prepare(folder));

    // The capture covers the load alone, so nothing printed while preparing the file can enter the
    // comparison.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool loaded = loader.loadModel(c.name, false);
    // Both captures are ended before the first check, so a failing check cannot leave the output
    // redirected.
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(tkTestLines(errors), c.errors);
    const std::vector<std::string> printedLines = tkTestLines(printed);
    // Stops here if too little was printed, because the next check reads the first line.
    ASSERT_GE(printedLines.size(), 2u) << printed;
    EXPECT_EQ(printedLines[0], "TK: TK_VERBOSE: loading model " + kData + c.name);
    // The lines may come in any order and among others; the full output is added to the message to
    // make a missing one easy to trace.
    for (const std::string& line : c.printed) {
        EXPECT_NE(std::find(printedLines.begin(), printedLines.end(), line), printedLines.end())
            << "missing: " << line << "\nin:\n" << printed;
    }
    EXPECT_EQ(loaded, c.loads);
    EXPECT_EQ(loader.scene != nullptr, c.loads);
    EXPECT_EQ(loader.meshes.size(), c.meshes);
    // When nothing was loaded, mesh 0 does not exist and the getter logs an error. That happens
    // after the capture and does not disturb the comparison above.
    EXPECT_EQ(loader.getTextureForMesh(0).isAllocated(), c.textureAllocated);

    // Whatever came of it, the loader stays usable.
    tkSetLogLevel(TK_LOG_SILENT);
    loader.setNormalizedTime(0.5f);
    loader.getCurrentAnimatedMesh(0);
    loader.drawFaces();
    // Catches values that load well but that OpenGL refuses when drawing, such as the shininess of
    // 1000.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    loader.clear();
}

INSTANTIATE_TEST_SUITE_P(Rows, BadInputs, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return rowName(info.param.what); });

}  // namespace

class MaterialValues : public GLTest {};

// Broken values count as absent: the record keeps the defaults.
TEST_F(MaterialValues, BrokenOnesKeepTheDefaults) {
    tkTestDataFolder folder;
    ASSERT_NO_FATAL_FAILURE(writeSceneWithBrokenMaterialValues(folder, "broken-material.assbin"));
    tkxTestLoader loader;
    ASSERT_TRUE(loader.loadModel("broken-material.assbin", false));
    ASSERT_EQ(loader.meshes.size(), 1u);
    // The expected values come from a fresh material, so the test follows if its defaults change.
    const tkMaterial defaults;
    // The stored integer is 1, which would select additive blending and two-sided drawing if its
    // unknown type were ignored.
    EXPECT_EQ(loader.meshes[0].blendMode, TK_BLENDMODE_DISABLED);
    EXPECT_FALSE(loader.meshes[0].twoSided);
    EXPECT_EQ(loader.meshes[0].material.getShininess(), defaults.getShininess());
    EXPECT_EQ(loader.meshes[0].material.getDiffuseColor(), defaults.getDiffuseColor());
}

namespace {

// What each hostile value becomes in the record: read as exactly one number (a colour
// as four), or absent.
struct HostileValue {
    const char* what;
    void (*prepare)(const tkTestDataFolder&);
    float shininess;
    tkBlendMode blendMode;
    bool twoSided;
    tkFloatColor diffuse;
    friend void PrintTo(const HostileValue& c, std::ostream* os) { *os << c.what; }
};

// Like the strings above, these two must be initialised before the table that copies them.
const tkFloatColor kDefaultDiffuse = tkMaterial().getDiffuseColor();
const float kDefaultShininess = tkMaterial().getShininess();

// Arrays of the right type give their first number, or first four for a colour. Text gives a
// number only if it holds exactly one, so "32" becomes 32 while "1e30 1e30 1e30" leaves the
// default. Data of a wrong kind or size also leaves the default.
const HostileValue kHostileValues[] = {
    {"a shininess of 256 floats", shininessOf256Floats, 7.5f, TK_BLENDMODE_DISABLED, false, kDefaultDiffuse},
    {"a blend value of 256 ints", blendOf256Ints, kDefaultShininess, TK_BLENDMODE_ADD, false, kDefaultDiffuse},
    {"a two-sided value of 256 ints", twoSidedOf256Ints, kDefaultShininess, TK_BLENDMODE_DISABLED, true,
     kDefaultDiffuse},
    {"a diffuse colour of 256 floats", diffuseOf256Floats, kDefaultShininess, TK_BLENDMODE_DISABLED, false,
     {0.5f, 0.5f, 0.5f, 0.5f}},
    {"a shininess that is not a number", shininessNotANumber, kDefaultShininess, TK_BLENDMODE_DISABLED, false,
     kDefaultDiffuse},
    {"a diffuse colour that is not a number", diffuseNotANumber, kDefaultShininess, TK_BLENDMODE_DISABLED, false,
     kDefaultDiffuse},
    {"a shininess of three numbers in a string", shininessOfThreeNumbersInAString, kDefaultShininess,
     TK_BLENDMODE_DISABLED, false, kDefaultDiffuse},
    {"a shininess with an empty exponent", shininessWithAnEmptyExponent, kDefaultShininess,
     TK_BLENDMODE_DISABLED, false, kDefaultDiffuse},
    {"a blend value of two numbers in a string", blendOfTwoNumbersInAString, kDefaultShininess,
     TK_BLENDMODE_DISABLED, false, kDefaultDiffuse},
    {"a blend value stored as a double", blendStoredAsADouble, kDefaultShininess, TK_BLENDMODE_DISABLED, false,
     kDefaultDiffuse},
    {"a blend value of two bytes", blendOfTwoBytes, kDefaultShininess, TK_BLENDMODE_DISABLED, false,
     kDefaultDiffuse},
    {"a shininess as one plain number in a string", shininessAsOnePlainNumberInAString, 32,
     TK_BLENDMODE_DISABLED, false, kDefaultDiffuse},
    {"a two-sided value as one plain number in a string", twoSidedAsOnePlainNumberInAString, kDefaultShininess,
     TK_BLENDMODE_DISABLED, true, kDefaultDiffuse},
    // Stored as the file has it; only what reaches OpenGL is limited.
    {"a shininess above what OpenGL takes", shininessAboveOpenGLsRange, 1000, TK_BLENDMODE_DISABLED, false,
     kDefaultDiffuse},
};

// Loading a model creates GL resources, so these rows need the GL fixture as well.
class HostileMaterialValues : public GLTest, public ::testing::WithParamInterface<HostileValue> {};

TEST_P(HostileMaterialValues, ReachTheRecordAsOneNumberOrNotAtAll) {
    const HostileValue& c = GetParam();
    tkTestDataFolder folder;
    ASSERT_NO_FATAL_FAILURE(c.prepare(folder));
    tkxTestLoader loader;
    // The output is captured only to keep it off the console; its content is checked by the other
    // table's test.
    testing::internal::CaptureStdout();
    const bool loaded = loader.loadModel(kHostile, false);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loader.meshes.size(), 1u);
    const tkxAssimpMeshHelper& record = loader.meshes[0];
    EXPECT_EQ(record.material.getShininess(), c.shininess);
    EXPECT_EQ(record.blendMode, c.blendMode);
    EXPECT_EQ(record.twoSided, c.twoSided);
    EXPECT_EQ(record.material.getDiffuseColor(), c.diffuse);
    // The getter must hand out the value as stored: for the row with 1000 it returns 1000, and
    // limiting it is left to the drawing code.
    EXPECT_EQ(loader.getMaterialForMesh(0).getShininess(), c.shininess);
}

// Each row gets a readable test name made from its description, so a failure can be run again by
// name.
INSTANTIATE_TEST_SUITE_P(Rows, HostileMaterialValues, ::testing::ValuesIn(kHostileValues),
                         [](const ::testing::TestParamInfo<HostileValue>& info) { return rowName(info.param.what); });

}  // namespace
