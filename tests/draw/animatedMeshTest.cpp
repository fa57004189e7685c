// getCurrentAnimatedMesh: a copy of the record's mesh, refreshed from the skinned
// arrays only when an evaluation made it stale; the upload mark is never touched.
#include <string>

#include <gmock/gmock.h>

#include "tkxAnimatedFixture.h"

namespace {

using ::testing::HasSubstr;

// Gives the shared fixture a suite name of its own; the loader and the load-time meshes used below
// come from that fixture.
class AnimatedMeshTest : public tkxAnimatedTest {};

TEST_F(AnimatedMeshTest, RefreshedMeshHasTheSkinnedArraysAndTheLoadTimeRest) {
    const int i = loader.recordIndexAt(tkxSkinnedX);
    // Checked before the cast below, where a negative index would turn into a huge one.
    ASSERT_GE(i, 0);
    tkxAssimpMeshHelper& record = loader.meshes[size_t(i)];
    // Loading evaluated tick 0, which moved the square by (2, 3, 0).
    ASSERT_FALSE(record.cacheValid);
    // An evaluation leaves two separate marks: a stale cache for the next request and a pending
    // upload for the next draw.
    ASSERT_TRUE(record.hasChanged);
    const tkMesh& loaded = loadTimeMeshes[size_t(i)];

    const tkMesh mesh = loader.getCurrentAnimatedMesh(i);

    EXPECT_EQ(mesh.getVertices(), asTk(record.animatedPositions));
    EXPECT_EQ(mesh.getNormals(), asTk(record.animatedNormals));
    // Without this, the comparison with the skinned arrays would also pass for a mesh that was
    // never refreshed, if the pose had moved nothing.
    EXPECT_NE(mesh.getVertices(), loaded.getVertices());
    EXPECT_EQ(mesh.getTexCoords(), loaded.getTexCoords());
    EXPECT_EQ(mesh.getColors(), loaded.getColors());
    EXPECT_EQ(mesh.getIndices(), loaded.getIndices());
    EXPECT_EQ(mesh.getName(), loaded.getName());
    EXPECT_EQ(mesh.getMode(), TK_PRIMITIVE_TRIANGLES);
    // Two empty lists are equal too, so the comparisons above only mean something when there are
    // colours and texture coordinates.
    EXPECT_FALSE(mesh.getColors().empty());
    EXPECT_FALSE(mesh.getTexCoords().empty());
    EXPECT_TRUE(record.cacheValid);
    EXPECT_TRUE(record.hasChanged);  // the next draw still uploads
}

// A second request without an evaluation in between does not look at the arrays.
TEST_F(AnimatedMeshTest, SecondRequestWithoutEvaluationDoesNotRefresh) {
    const int i = loader.recordIndexAt(tkxSkinnedX);
    ASSERT_GE(i, 0);
    tkxAssimpMeshHelper& record = loader.meshes[size_t(i)];
    const tkMesh first = loader.getCurrentAnimatedMesh(i);
    // Changes the array behind the loader's back, without marking the cache stale; a refresh would
    // bring 99 into the mesh.
    record.animatedPositions[0] = aiVector3D(99, 99, 99);

    EXPECT_EQ(loader.getCurrentAnimatedMesh(i), first);
}

// Several evaluations between two requests: one refresh, from the latest arrays.
TEST_F(AnimatedMeshTest, RefreshesFromTheLatestEvaluation) {
    const int i = loader.recordIndexAt(tkxAlsoSkinnedX);
    ASSERT_GE(i, 0);
    // This request makes the cache valid, so the later one can only see new positions if the
    // evaluations made it stale again.
    const tkMesh atStart = loader.getCurrentAnimatedMesh(i);
    loader.setTime(5);
    loader.setTime(10);

    const tkMesh latest = loader.getCurrentAnimatedMesh(i);

    EXPECT_EQ(latest.getVertices(), asTk(loader.meshes[size_t(i)].animatedPositions));
    EXPECT_NE(latest.getVertices(), atStart.getVertices());
}

// A draw consumes only the upload mark: the next request still refreshes.
TEST_F(AnimatedMeshTest, DrawLeavesTheCacheStale) {
    const int i = loader.recordIndexAt(tkxSkinnedX);
    ASSERT_GE(i, 0);
    // The result is dropped on purpose: the call makes the cache valid, so the stale state
    // asserted below comes from setTime(7) and has outlived the draw.
    loader.getCurrentAnimatedMesh(i);
    loader.setTime(7);
    loader.draw(TK_MESH_FILL);
    ASSERT_FALSE(loader.meshes[size_t(i)].cacheValid);

    EXPECT_EQ(loader.getCurrentAnimatedMesh(i).getVertices(), asTk(loader.meshes[size_t(i)].animatedPositions));
}

// The skinned arrays of a record without bones hold zeros after an evaluation, so a refresh from
// them would not match the load-time mesh. The times also step back, from 10 to 4.
TEST_F(AnimatedMeshTest, MeshWithoutBonesIsTheLoadTimeMeshAtEveryTime) {
    const int i = loader.recordIndexAt(tkxStillX);
    ASSERT_GE(i, 0);
    for (float time : {0.0f, 2.5f, 10.0f, 4.0f}) {
        loader.setTime(time);
        EXPECT_EQ(loader.getCurrentAnimatedMesh(i), loadTimeMeshes[size_t(i)]) << "tick " << time;
        EXPECT_TRUE(loader.meshes[size_t(i)].cacheValid);
    }
}

TEST_F(AnimatedMeshTest, ReturnsACopyIndependentOfTheRecord) {
    const int i = loader.recordIndexAt(tkxSkinnedX);
    ASSERT_GE(i, 0);
    tkMesh mesh = loader.getCurrentAnimatedMesh(i);
    // Taken before the changes, as the value the loader must still return.
    const tkMesh original = mesh;
    mesh.addVertex(tkVec3f(1, 2, 3));
    mesh.setName("changed");

    EXPECT_EQ(loader.getCurrentAnimatedMesh(i), original);
}

TEST_F(AnimatedMeshTest, MeshWithoutNormalsGetsAnEmptyNormalList) {
    const int i = loader.recordIndexAt(tkxSkinnedX);
    ASSERT_GE(i, 0);
    tkxAssimpMeshHelper& record = loader.meshes[size_t(i)];
    // A named object, so that it lives until the test ends and covers the request below.
    tkxHiddenNormals hidden(record.mesh);
    // Loading had filled this array, so it is emptied to match a mesh without normals. The record
    // is still stale from loading, so the request does refresh.
    record.animatedNormals.clear();

    const tkMesh mesh = loader.getCurrentAnimatedMesh(i);

    EXPECT_TRUE(mesh.getNormals().empty());
    EXPECT_EQ(mesh.getVertices(), asTk(record.animatedPositions));
}

struct BadIndexCase {
    const char* name;
    // The real count is known only once a model is loaded, after the parameters are built, so a
    // marker stands in for it; -1 is not free, being a case itself.
    int index;  // -2: the record count
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const BadIndexCase& c, std::ostream* os) { *os << c.name; }

class AnimatedMeshBadIndexTest : public tkxAnimatedTest, public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(AnimatedMeshBadIndexTest, LogsAndReturnsAnEmptyMesh) {
    const int index = GetParam().index == -2 ? int(loader.meshes.size()) : GetParam().index;
    // Kept to show that a refused request changes neither mark on any record.
    std::vector<std::pair<bool, bool>> flags;
    for (const auto& r : loader.meshes) flags.push_back({r.cacheValid, r.hasChanged});

    ::testing::internal::CaptureStderr();
    const tkMesh mesh = loader.getCurrentAnimatedMesh(index);
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(mesh, tkMesh());
    // The 3 is the fixture's record count. For the "recordCount" case the index is 3 as well, the
    // first one past the end.
    EXPECT_THAT(err, HasSubstr("TK_LOG_ERROR: couldn't find mesh " + std::to_string(index) + " there's only 3"));
    for (size_t r = 0; r < loader.meshes.size(); r++) {
        EXPECT_EQ(loader.meshes[r].cacheValid, flags[r].first);
        EXPECT_EQ(loader.meshes[r].hasChanged, flags[r].second);
    }
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Indices, AnimatedMeshBadIndexTest,
                         ::testing::Values(BadIndexCase{"minusOne", -1}, BadIndexCase{"recordCount", -2},
                                           BadIndexCase{"farBeyond", 40}),
                         [](const ::testing::TestParamInfo<BadIndexCase>& info) { return std::string(info.param.name); });

class AnimatedMeshWithoutModelTest : public tkxDrawTest {};

TEST_F(AnimatedMeshWithoutModelTest, NeverLoadedAndFailedLoadGiveEmptyMeshes) {
    // The order matters, as both rounds share one loader: the first sees it before any load, the
    // second after a failed one. That load runs before the capture starts, so its own messages
    // stay out of the checked text.
    for (bool failLoad : {false, true}) {
        if (failLoad) {
            ASSERT_FALSE(loader.loadModel("missing.assbin"));
        }
        ::testing::internal::CaptureStderr();
        const tkMesh mesh = loader.getCurrentAnimatedMesh(0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(mesh, tkMesh());
        EXPECT_THAT(err, HasSubstr("couldn't find mesh 0 there's only 0"));
    }
}

}  // namespace
