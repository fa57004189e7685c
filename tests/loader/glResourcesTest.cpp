// The records built from a scene: logs, buffers, materials, textures and the
// animation priming.
#include <algorithm>

#include <gtest/gtest.h>

#include "tkLog.h"
#include "tkTestGL.h"
#include "tkTestScene.h"
#include "tkTestLines.h"
#include "tkxTestLoader.h"

namespace {

// Checks what the loader creates from a scene before drawing: one record per mesh with GL buffers,
// material, texture and animation arrays. Two helpers read buffers back from GL, and others build
// scenes of quads, with or without an animated bone. The fixture's load adopts such a scene, sets
// the model name, runs loadGLResources, returns its standard output and keeps its standard error
// in a member. The tests then compare the exact log lines, the records and the GL state, which
// needs a current GL context.
GLint bufferParameter(GLuint buffer, GLenum parameter) {
    // A GL call that fails leaves the variable untouched, so -1 marks a failed query; it is
    // neither a valid size nor a usage value.
    GLint value = -1;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, parameter, &value);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return value;
}

// The count is in floats, not bytes, and has to fit in the buffer, as GL rejects a read past its
// end.
std::vector<float> bufferFloats(GLuint buffer, size_t count) {
    std::vector<float> values(count);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(float)), values.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return values;
}

// Mesh i gets material i and starts at x = i, so a test can change one material and see the effect
// in the record with the same index.
tkTestScene quads(int count) {
    tkTestScene s;
    for (int i = 0; i < count; ++i) {
        s.meshes.push_back(tkTestMesh::quad("q" + std::to_string(i), float(i)));
        s.meshes.back().material = unsigned(i);
        s.materials.push_back({});
        s.root.meshes.push_back(unsigned(i));
    }
    return s;
}

// The scene is taken by value, so the caller's stays unchanged. Channel and node share the name
// "bone", which links them. The node's own offset of z 4 differs from the first key, (0, 0, 0), so
// a test can tell which of the two was used.
tkTestScene withAnimation(tkTestScene s) {
    tkTestAnimation a{"a", 2, 25, {}};
    a.channels = {{"bone", {aiVectorKey(0, aiVector3D(0, 0, 0)), aiVectorKey(2, aiVector3D(1, 0, 0))}, {}, {}}};
    s.animations.push_back(a);
    s.root.children.push_back({"bone", tkTestNode::translation(0, 0, 4), {}, {}});
    return s;
}

class GLResources : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        tkSetLogLevel(TK_LOG_VERBOSE);
    }
    void TearDown() override { tkSetLogLevel(TK_LOG_WARNING); }

    // Builds the records of `s` and returns what they printed on standard output.
    std::string load(const tkTestScene& s, const std::string& modelName = "model.assbin") {
        // The model name has to be set before loading, since its folder becomes part of the
        // texture paths.
        loader.adopt(s.build());
        loader.modelName = modelName;
        // The capture begins after adopt, so the text belongs to loadGLResources alone. Both
        // captures must be ended on each call, because GoogleTest aborts when a stream is captured
        // twice at once.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        loader.loadGLResources();
        errors = testing::internal::GetCapturedStderr();
        return testing::internal::GetCapturedStdout();
    }
    std::string errors;
    tkxTestLoader loader;
};

// The whole output is compared, so a second constructor line for a mesh, or one printed before its
// announcement, would fail. The animated arrays start as zero vectors sized to the mesh, not as
// copies of its data.
TEST_F(GLResources, OneRecordPerMeshEachAnnouncedBeforeItsConstructorLine) {
    const std::string printed = load(quads(3));
    EXPECT_EQ(printed,
              "TK: TK_VERBOSE: loading gl resources\n"
              "TK: TK_VERBOSE: loading mesh 0\nmesh helper cons\n"
              "TK: TK_VERBOSE: loading mesh 1\nmesh helper cons\n"
              "TK: TK_VERBOSE: loading mesh 2\nmesh helper cons\n"
              "TK: TK_VERBOSE: finished loading gl resources\n");
    ASSERT_EQ(loader.meshes.size(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(loader.meshes[i].mesh, loader.scene->mMeshes[i]);
        EXPECT_EQ(loader.meshes[i].cachedMesh, loader.getMesh(int(i)));
        EXPECT_TRUE(loader.meshes[i].cacheValid);
        EXPECT_FALSE(loader.meshes[i].hasChanged);
        EXPECT_EQ(loader.meshes[i].animatedPositions, std::vector<aiVector3D>(4, aiVector3D()));
        EXPECT_EQ(loader.meshes[i].animatedNormals, std::vector<aiVector3D>(4, aiVector3D()));
        EXPECT_EQ(loader.meshes[i].indices, (std::vector<tkIndexType>{0, 1, 2, 0, 2, 3}));
    }
    // With no animation no pose is calculated, and the time stays at -1, which differs from a pose
    // at time 0.
    EXPECT_EQ(loader.animationTime, -1.0f);
}

TEST_F(GLResources, ASceneWithoutMeshesOnlyLogsBeginAndEnd) {
    EXPECT_EQ(load(tkTestScene()),
              "TK: TK_VERBOSE: loading gl resources\n"
              "TK: TK_VERBOSE: finished loading gl resources\n");
    EXPECT_TRUE(loader.meshes.empty());
    EXPECT_EQ(loader.animationTime, -1.0f);
}

// The sizes follow from 4 vertices: 12 bytes for three floats and 16 for a four-float colour.
// Texture coordinates also take 12, because the buffer keeps the third component that the toolkit
// mesh drops. The 6 indices take 4 bytes each.
TEST_F(GLResources, StaticSceneUploadsEverythingStatic) {
    tkTestScene s = quads(1);
    s.meshes[0].colors.assign(4, aiColor4D(1, 0, 0, 1));
    load(s);
    const tkVbo& vbo = loader.meshes[0].vbo;
    for (GLuint id : {vbo.getVertexId(), vbo.getNormalId(), vbo.getTexCoordId(), vbo.getColorId()})
        EXPECT_EQ(bufferParameter(id, GL_BUFFER_USAGE), GL_STATIC_DRAW);
    EXPECT_EQ(bufferParameter(vbo.getVertexId(), GL_BUFFER_SIZE), 4 * 12);
    EXPECT_EQ(bufferParameter(vbo.getColorId(), GL_BUFFER_SIZE), 4 * 16);
    EXPECT_EQ(bufferParameter(vbo.getTexCoordId(), GL_BUFFER_SIZE), 4 * 12);
    EXPECT_EQ(bufferParameter(vbo.getIndexId(), GL_BUFFER_SIZE), 6 * 4);
    EXPECT_EQ(bufferFloats(vbo.getVertexId(), 3), (std::vector<float>{0, 0, 0}));
}

// Skinning changes positions and normals alone, so the other three buffers stay static even in an
// animated scene.
TEST_F(GLResources, AnimatedSceneStreamsPositionsAndNormalsOnly) {
    tkTestScene s = withAnimation(quads(1));
    s.meshes[0].colors.assign(4, aiColor4D(1, 0, 0, 1));
    load(s);
    const tkVbo& vbo = loader.meshes[0].vbo;
    EXPECT_EQ(bufferParameter(vbo.getVertexId(), GL_BUFFER_USAGE), GL_STREAM_DRAW);
    EXPECT_EQ(bufferParameter(vbo.getNormalId(), GL_BUFFER_USAGE), GL_STREAM_DRAW);
    EXPECT_EQ(bufferParameter(vbo.getTexCoordId(), GL_BUFFER_USAGE), GL_STATIC_DRAW);
    EXPECT_EQ(bufferParameter(vbo.getColorId(), GL_BUFFER_USAGE), GL_STATIC_DRAW);
    EXPECT_EQ(bufferParameter(vbo.getIndexId(), GL_BUFFER_USAGE), GL_STATIC_DRAW);
}

// Buffer name 0 means no buffer in GL. The animated normals stay empty as well, while the animated
// positions still get one entry per vertex.
TEST_F(GLResources, AMeshWithoutNormalsOrExtrasGetsNoSuchBuffers) {
    tkTestScene s = quads(1);
    s.meshes[0].normals.clear();
    s.meshes[0].texCoords.clear();
    load(s);
    const tkxAssimpMeshHelper& r = loader.meshes[0];
    EXPECT_EQ(r.vbo.getNormalId(), 0u);
    EXPECT_EQ(r.vbo.getTexCoordId(), 0u);
    EXPECT_EQ(r.vbo.getColorId(), 0u);
    EXPECT_NE(r.vbo.getVertexId(), 0u);
    EXPECT_TRUE(r.animatedNormals.empty());
    EXPECT_EQ(r.animatedPositions.size(), 4u);
}

// The first face has four indices, so the list needs 4 + 3 = 7 entries; a size of three per face
// would give 6.
TEST_F(GLResources, IndexListHasRoomForEveryIndexOfEveryFace) {
    tkTestScene s = quads(1);
    s.meshes[0].faces = {{0, 1, 2, 3}, {0, 2, 3}};
    load(s);
    EXPECT_EQ(loader.meshes[0].indices, (std::vector<tkIndexType>{0, 1, 2, 3, 0, 2, 3}));
    EXPECT_EQ(bufferParameter(loader.meshes[0].vbo.getIndexId(), GL_BUFFER_SIZE), 7 * 4);
}

// Loading ends with a pose at time 0. Vertex 2 at (1, 1, 0) is moved by the bone offset of z 2 and
// by the channel's first key, which adds nothing, giving (1, 1, 2). Had the node kept its own z 4,
// the result would be 6.
TEST_F(GLResources, AnAnimatedSceneIsPosedAtTimeZeroBeforeAnyDraw) {
    tkTestScene s = withAnimation(quads(2));
    s.meshes[0].bones = {{"bone", tkTestNode::translation(0, 0, 2), {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}}}};
    load(s);
    EXPECT_EQ(loader.animationTime, 0.0f);
    const tkxAssimpMeshHelper& skinned = loader.meshes[0];
    EXPECT_TRUE(skinned.hasChanged);
    EXPECT_FALSE(skinned.cacheValid);
    // The channel rewrote the bone's node (its own z 4 is gone); the offset stays.
    EXPECT_EQ(skinned.animatedPositions[2], aiVector3D(1, 1, 2));
    // Float 8 is the z of vertex 2 (2 * 3 + 2). The pose exists only in the record so far;
    // hasChanged marks that the buffer has yet to receive it.
    EXPECT_EQ(bufferFloats(skinned.vbo.getVertexId(), 12)[8], 0.0f);  // still the imported data
    // The second mesh has no bones, so the pose neither marks it as changed nor invalidates its
    // cached copy.
    EXPECT_FALSE(loader.meshes[1].hasChanged);
    EXPECT_TRUE(loader.meshes[1].cacheValid);
}

struct MaterialCase {
    tkTestMaterial material;
    tkBlendMode blend;
    bool twoSided;
};

TEST_F(GLResources, BlendAndTwoSidedRules) {
    // The eighth and ninth values are the blend value and the two-sided flag. A missing blend
    // value disables blending, 0 selects alpha, and the nonzero values tried, negative included,
    // select add. For the flag, 1 and 5 turn it on, while 0 or a missing value leaves it off.
    const MaterialCase cases[] = {
        {{}, TK_BLENDMODE_DISABLED, false},  // neither value present
        {{"m", {}, {}, {}, {}, {}, {}, 0, 0, {}}, TK_BLENDMODE_ALPHA, false},
        {{"m", {}, {}, {}, {}, {}, {}, 1, 1, {}}, TK_BLENDMODE_ADD, true},
        {{"m", {}, {}, {}, {}, {}, {}, -3, 5, {}}, TK_BLENDMODE_ADD, true},
        {{"m", {}, {}, {}, {}, {}, {}, 7, {}, {}}, TK_BLENDMODE_ADD, false},
    };
    tkTestScene s = quads(5);
    for (size_t i = 0; i < 5; ++i) s.materials[i] = cases[i].material;
    load(s);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(loader.meshes[i].blendMode, cases[i].blend) << i;
        EXPECT_EQ(loader.meshes[i].twoSided, cases[i].twoSided) << i;
    }
}

// The specular colour holds 2 and -1, so clamping to 0 to 1 would show. The second material sets
// nothing and reads back the default diffuse colour 0.8 and shininess 0.2.
TEST_F(GLResources, MaterialValuesPassUnchangedAndMissingOnesKeepDefaults) {
    tkTestScene s = quads(2);
    tkTestMaterial& m = s.materials[0];
    m.diffuse = aiColor4D(0.5f, 0.25f, 1, 1);
    m.specular = aiColor4D(2, -1, 0.125f, 0.5f);
    m.ambient = aiColor4D(0.1f, 0.2f, 0.3f, 0.4f);
    m.emissive = aiColor4D(0, 0, 0.75f, 1);
    m.shininess = 64;
    load(s);
    const tkMaterial got = loader.getMaterialForMesh(0);
    EXPECT_EQ(got.getDiffuseColor(), tkFloatColor(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(got.getSpecularColor(), tkFloatColor(2, -1, 0.125f, 0.5f));
    EXPECT_EQ(got.getAmbientColor(), tkFloatColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(got.getEmissiveColor(), tkFloatColor(0, 0, 0.75f, 1));
    EXPECT_EQ(got.getShininess(), 64.0f);
    const tkMaterial plain = loader.getMaterialForMesh(1);
    EXPECT_EQ(plain.getDiffuseColor(), tkFloatColor(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(plain.getShininess(), 0.2f);
}

// Each row separates the path stored in the material from the path the loader composes. The first
// appears in the line logged before loading, the second in the error message, so a failing row
// shows both.
struct TextureCase {
    const char* what;
    std::string modelName;
    std::string storedPath;  // "$ABS/" is replaced by the data folder's absolute path
    std::string imageAt;     // data-folder file written as an image; "" none
    std::string junkAt;      // data-folder file written with bytes that are no image
    std::string resolved;    // as the loader composes it
    bool loads;
    friend void PrintTo(const TextureCase& c, std::ostream* os) { *os << c.what; }
};

class Textures : public GLResources, public ::testing::WithParamInterface<TextureCase> {};

TEST_P(Textures, ComposeThePathAndLoadOrReport) {
    const TextureCase& c = GetParam();
    // The folder object has to outlive the load, and its files must be written before it.
    tkTestDataFolder folder;
    if (!c.imageAt.empty()) folder.writeImage(c.imageAt, 8, 4);
    if (!c.junkAt.empty()) folder.writeFile(c.junkAt, "this is not an image\n");
    const std::string absolute = folder.path("");
    // The rows are created before the folder's location is known, so the marker is filled in here.
    // It is 5 characters long including its slash, so the replacement has to bring its own
    // trailing separator.
    auto expand = [&](std::string text) {
        const size_t at = text.find("$ABS/");
        if (at != std::string::npos) text.replace(at, 5, absolute);
        return text;
    };
    tkTestScene s = quads(1);
    s.materials[0].diffuseTexture = expand(c.storedPath);
    const std::vector<std::string> lines = tkTestLines(load(s, c.modelName));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3], "TK: TK_VERBOSE: loading image from " + expand(c.storedPath)) << c.what;
    const std::vector<std::string> errorLines = tkTestLines(errors);
    if (c.loads) {
        EXPECT_EQ(lines[4], "TK: TK_VERBOSE: texture width: 8.000000 height 4.000000") << c.what;
        EXPECT_EQ(errors, "") << c.what;
        EXPECT_TRUE(loader.meshes[0].texture.isAllocated()) << c.what;
    } else {
        // Calling back() on an empty vector is undefined, so this has to be a fatal assertion.
        ASSERT_FALSE(errorLines.empty()) << c.what;
        EXPECT_EQ(errorLines.back(), "TK: TK_LOG_ERROR: error loading image " + c.modelName + " " +
                                         expand(c.resolved))
            << c.what;
        // Only a file that exists is handed to the image loader (which reports too).
        EXPECT_EQ(errorLines.size(), c.junkAt.empty() ? 1u : 2u) << c.what;
        EXPECT_FALSE(loader.meshes[0].texture.isAllocated()) << c.what;
        // A texture that cannot be loaded does not cost the mesh its record.
        EXPECT_EQ(loader.meshes.size(), 1u);
    }
}

// A relative path is joined to the model's folder: "models/robot.x" with "maps/skin.bmp" gives
// "models/maps/skin.bmp". An absolute path is used as it stands.
INSTANTIATE_TEST_SUITE_P(
    Paths, Textures,
    ::testing::Values(
        TextureCase{"bare name", "robot.x", "skin.bmp", "skin.bmp", "", "skin.bmp", true},
        TextureCase{"folder in the model name", "models/robot.x", "skin.bmp", "models/skin.bmp", "",
                    "models/skin.bmp", true},
        TextureCase{"folders in both", "models/robot.x", "maps/skin.bmp", "models/maps/skin.bmp", "",
                    "models/maps/skin.bmp", true},
        TextureCase{"folder in the texture path", "robot.x", "maps/skin.bmp", "maps/skin.bmp", "",
                    "maps/skin.bmp", true},
        TextureCase{"absolute texture path", "robot.x", "$ABS/abs/skin.bmp", "abs/skin.bmp", "",
                    "$ABS/abs/skin.bmp", true},
        TextureCase{"missing file", "models/robot.x", "maps/none.bmp", "", "", "models/maps/none.bmp",
                    false},
        TextureCase{"not an image", "robot.x", "skin.bmp", "", "skin.bmp", "skin.bmp", false}));

// The four lines are the start, the mesh, its constructor and the end, so a material without a
// texture adds none of its own.
TEST_F(GLResources, NoTextureLogsNothingAndAllocatesNothing) {
    const std::vector<std::string> lines = tkTestLines(load(quads(1)));
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(loader.getTextureForMesh(0).isAllocated());
}

// Both meshes use material 0, yet the image is read twice and each record gets its own GL texture;
// nothing is shared by path.
TEST_F(GLResources, ASharedTextureIsLoadedOncePerMesh) {
    tkTestDataFolder folder;
    folder.writeImage("skin.bmp", 8, 4);
    tkTestScene s = quads(2);
    s.meshes[1].material = 0;
    s.materials[0].diffuseTexture = "skin.bmp";
    const std::vector<std::string> lines = tkTestLines(load(s));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TK: TK_VERBOSE: loading image from skin.bmp"), 2);
    const GLuint a = loader.meshes[0].texture.getTextureId();
    const GLuint b = loader.meshes[1].texture.getTextureId();
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
}

// The copy has the same GL texture name as the record, so the two share one texture. It has to
// survive clear() for as long as a copy is held.
TEST_F(GLResources, AHandedOutTextureOutlivesTheLoadersRecords) {
    tkTestDataFolder folder;
    folder.writeImage("skin.bmp", 8, 4);
    tkTestScene s = quads(1);
    s.materials[0].diffuseTexture = "skin.bmp";
    load(s);
    const tkTexture copy = loader.getTextureForMesh(0);
    ASSERT_TRUE(copy.isAllocated());
    EXPECT_EQ(copy.getTextureId(), loader.meshes[0].texture.getTextureId());
    testing::internal::CaptureStderr();
    // An index past the end is reported and answered with an unallocated texture, not with the
    // last valid one.
    EXPECT_FALSE(loader.getTextureForMesh(1).isAllocated());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TK: TK_LOG_ERROR: couldn't find mesh 1 there's only 1\n");
    loader.clear();
    EXPECT_TRUE(copy.isAllocated());
    EXPECT_EQ(glIsTexture(copy.getTextureId()), GL_TRUE);
}

// The copy refers to the same GL buffers. When it goes out of scope at the inner brace, its
// destructor must not delete them while the loader's record still uses them; asking for the size
// also shows that the storage is still there.
TEST_F(GLResources, DestroyingACopyOfARecordLeavesTheSourceDrawable) {
    load(quads(1));
    {
        const tkxAssimpMeshHelper copy = loader.meshes[0];
        EXPECT_EQ(copy.vbo.getVertexId(), loader.meshes[0].vbo.getVertexId());
    }
    EXPECT_EQ(glIsBuffer(loader.meshes[0].vbo.getVertexId()), GL_TRUE);
    EXPECT_EQ(bufferParameter(loader.meshes[0].vbo.getVertexId(), GL_BUFFER_SIZE), 4 * 12);
}

}  // namespace
