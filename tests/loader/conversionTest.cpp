// An imported mesh as a toolkit mesh, and getMesh's index checks.
#include <gtest/gtest.h>

#include "tkLog.h"
#include "tkTestScene.h"
#include "tkxAssimpMeshConversion.h"
#include "tkxTestLoader.h"

namespace {

// Checks the copying of an imported mesh into a toolkit mesh, first by calling the conversion
// directly and then through the loader's getMesh. The fixture wraps a hand-made mesh in a scene,
// which it keeps alive in a member, and converts the scene's first mesh into a target that may
// already hold data. The tests then compare elements, indices and name with the source, along with
// the exact text logged for odd faces and bad indices. Logging is verbose during each test and
// goes back to the warning level afterwards.
class Conversion : public ::testing::Test {
protected:
    void SetUp() override { tkSetLogLevel(TK_LOG_VERBOSE); }
    void TearDown() override { tkSetLogLevel(TK_LOG_WARNING); }

    // Converts the first mesh of a scene holding only `m`.
    tkMesh convert(const tkTestMesh& m, tkMesh target = tkMesh()) {
        // The target is a by-value parameter, so the caller's mesh stays as it was and the filled
        // copy is returned. Each call also replaces the scene kept from the one before.
        tkTestScene s;
        s.meshes.push_back(m);
        built = s.build();
        aiMeshToTkMesh(built->mMeshes[0], target);
        return target;
    }
    std::unique_ptr<aiScene> built;
};

// Positions double as normals. They have length sqrt(3), so a conversion that normalised them
// would be noticed. The different factors for x and y would likewise expose swapped texture
// components.
tkTestMesh cubeWithNormalsAndUVs() {
    tkTestMesh m = tkTestMesh::box("cube", aiVector3D(-1, -1, -1), aiVector3D(1, 1, 1));
    for (const aiVector3D& v : m.vertices) {
        m.normals.push_back(v);
        m.texCoords.push_back(aiVector3D(v.x * 0.5f, v.y * 0.25f, 0.5f));
    }
    return m;
}

TEST_F(Conversion, CopiesEveryElementInOrderWithTheName) {
    const tkTestMesh source = cubeWithNormalsAndUVs();
    const tkMesh out = convert(source);
    EXPECT_EQ(out.getMode(), TK_PRIMITIVE_TRIANGLES);
    ASSERT_EQ(out.getVertices().size(), 8u);
    ASSERT_EQ(out.getNormals().size(), 8u);
    ASSERT_EQ(out.getTexCoords().size(), 8u);
    EXPECT_TRUE(out.getColors().empty());
    ASSERT_EQ(out.getIndices().size(), 36u);
    for (size_t v = 0; v < 8; ++v) {
        const aiVector3D& p = source.vertices[v];
        EXPECT_EQ(out.getVertices()[v], tkVec3f(p.x, p.y, p.z));
        EXPECT_EQ(out.getNormals()[v], tkVec3f(p.x, p.y, p.z));
        // The third texture component is dropped.
        EXPECT_EQ(out.getTexCoords()[v], tkVec2f(source.texCoords[v].x, source.texCoords[v].y));
    }
    // Face f starts at index 3 * f, which holds because each face of the box is a triangle: 12
    // faces give the 36 indices.
    for (size_t f = 0; f < 12; ++f)
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(out.getIndices()[3 * f + k], source.faces[f][k]);
    EXPECT_EQ(out.getName(), "cube");
}

// The colour 2, -1 lies outside 0 to 1, so clamping would show. A flipped second texture
// coordinate would read 0.25 instead of 0.75.
TEST_F(Conversion, ValuesPassUnchanged) {
    tkTestMesh m = tkTestMesh::quad("q");
    m.texCoords[1] = aiVector3D(0.25f, 0.75f, 0.5f);
    m.colors.assign(4, aiColor4D(0, 0, 0, 1));
    m.colors[2] = aiColor4D(2.0f, -1.0f, 0.5f, 1.0f);
    const tkMesh out = convert(m);
    EXPECT_EQ(out.getTexCoords()[1], tkVec2f(0.25f, 0.75f));
    ASSERT_EQ(out.getColors().size(), 4u);
    EXPECT_EQ(out.getColors()[2], tkFloatColor(2.0f, -1.0f, 0.5f, 1.0f));
}

// Only the first texture and colour sets are converted; a filled second set does not stand in for
// a missing first one.
TEST_F(Conversion, SetOneWithoutSetZeroGivesNothing) {
    tkTestMesh m = tkTestMesh::quad("q");
    m.texCoords1 = m.texCoords;
    m.texCoords.clear();
    m.colors1.assign(4, aiColor4D(1, 1, 1, 1));
    const tkMesh out = convert(m);
    EXPECT_TRUE(out.getTexCoords().empty());
    EXPECT_TRUE(out.getColors().empty());
}

// The normal pointer is still set, so the number of normals copied must follow the vertex count.
// Faces are copied regardless of it: a quad's two triangles give 6 indices.
TEST_F(Conversion, NormalArrayWithoutVerticesAddsNoNormalsButKeepsFaces) {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::quad("q"));
    built = s.build();
    aiMesh* mesh = built->mMeshes[0];
    mesh->mNumVertices = 0;  // the arrays stay allocated and are freed with the mesh
    tkMesh out;
    aiMeshToTkMesh(mesh, out);
    EXPECT_TRUE(out.getVertices().empty());
    EXPECT_TRUE(out.getNormals().empty());
    EXPECT_EQ(out.getIndices().size(), 6u);
}

// Faces with one or two indices are copied without a warning; only the four-index face 5 is
// reported, by its position in the mesh.
TEST_F(Conversion, WarnsForEachFaceWithMoreThanThreeIndicesAndKeepsThemAll) {
    tkTestMesh m = tkTestMesh::box("b", aiVector3D(0, 0, 0), aiVector3D(1, 1, 1));
    m.faces[5] = {0, 1, 5, 4};
    m.faces[7] = {0};     // one index
    m.faces[8] = {1, 2};  // two indices
    testing::internal::CaptureStdout();
    const tkMesh out = convert(m);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "TK: TK_LOG_WARNING: non-triangular face found: model face # 5\n");
    EXPECT_EQ(out.getIndices().size(), 3u * 9 + 4 + 1 + 2);
    // Faces 0 to 4 fill indices 0 to 14, so the four of face 5 sit at 15 to 18. Checking the last
    // index as well shows that the shorter faces did not upset what follows.
    const std::vector<tkIndexType> quad(out.getIndices().begin() + 15, out.getIndices().begin() + 19);
    EXPECT_EQ(quad, (std::vector<tkIndexType>{0, 1, 5, 4}));
    EXPECT_EQ(out.getIndices().back(), m.faces[11][2]);
}

// The new vertices go to positions 4 to 7, but the face indices are copied as stored. They
// therefore refer to positions 0 to 3, which are the target's own vertices.
TEST_F(Conversion, AppendsToATargetWithoutShiftingIndices) {
    tkMesh target;
    for (int i = 0; i < 4; ++i) target.addVertex(tkVec3f(100, 100, float(i)));
    const tkMesh out = convert(tkTestMesh::quad("q", 5, 5), target);
    ASSERT_EQ(out.getVertices().size(), 8u);
    EXPECT_EQ(out.getVertices()[0], tkVec3f(100, 100, 0));
    EXPECT_EQ(out.getVertices()[4], tkVec3f(5, 5, 0));
    EXPECT_EQ(out.getIndices(), (std::vector<tkIndexType>{0, 1, 2, 0, 2, 3}));
}

TEST_F(Conversion, NameEndsAtItsFirstNul) {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::quad("ab"));
    built = s.build();
    aiString& name = built->mMeshes[0]->mName;
    // The explicit length 10 is needed because a string built from the literal alone would stop
    // after "left". The assertion below confirms that the name really holds the NUL and the text
    // behind it.
    name = aiString(std::string("left\0right", 10));
    ASSERT_EQ(name.length, 10u);
    tkMesh out;
    aiMeshToTkMesh(built->mMeshes[0], out);
    EXPECT_EQ(out.getName(), "left");
}

class GetMesh : public Conversion {};

// Each call builds a new mesh: adding a vertex to one result does not show in the next, and
// clearing the loader leaves earlier results intact.
TEST_F(GetMesh, ConvertsAfreshIndependentOfTheLoader) {
    tkTestScene s;
    s.meshes = {tkTestMesh::quad("first"), tkTestMesh::quad("second", 3, 3)};
    tkxTestLoader loader;
    loader.adopt(s.build());
    const tkMesh a = loader.getMesh(1);
    tkMesh b = loader.getMesh(1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.getName(), "second");
    b.addVertex(tkVec3f());
    EXPECT_EQ(loader.getMesh(1), a);
    loader.clear();
    EXPECT_EQ(a.getVertices().size(), 4u);
}

// Index 2 of 2 is the first one past the end, -1 has to be caught and printed as a signed number,
// and a loader that adopted no scene counts 0 meshes. The message goes to standard error, unlike
// the face warning, which goes to standard output.
TEST_F(GetMesh, OutOfRangeLogsTheIndexAndCountAndGivesAnEmptyMesh) {
    tkTestScene s;
    s.meshes = {tkTestMesh::quad("a"), tkTestMesh::quad("b")};
    tkxTestLoader loaded;
    loaded.adopt(s.build());
    tkxTestLoader empty;
    const struct {
        tkxTestLoader* loader;
        int index;
        const char* line;
    } cases[] = {
        {&loaded, 2, "TK: TK_LOG_ERROR: couldn't find mesh 2 there's only 2\n"},
        {&loaded, -1, "TK: TK_LOG_ERROR: couldn't find mesh -1 there's only 2\n"},
        {&empty, 0, "TK: TK_LOG_ERROR: couldn't find mesh 0 there's only 0\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const tkMesh out = c.loader->getMesh(c.index);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(out, tkMesh()) << c.index;
    }
}

}  // namespace
