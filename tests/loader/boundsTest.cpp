// Scene bounds through the node hierarchy, the centre and the normalised scale.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tkAppRunner.h"
#include "tkLog.h"
#include "tkTestGL.h"
#include "tkTestScene.h"
#include "tkxTestLoader.h"

namespace {

// Checks how a loader measures a scene: the extreme vertex coordinates after the node transforms,
// the centre between them, and a scale of half the window width over the largest extent. Helpers
// build small scenes by hand, the fixture hands one to its loader and runs the calculation, and
// the tests compare the stored results. Expected scales are written with 512, so they hold only
// for a window 1024 wide. Parameterised suites cover node hierarchies and extents; the other tests
// cover the start values, the log line and a loader with no scene.
class Bounds : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a different width gives
        // one clear message instead of a series of wrong scales.
        ASSERT_EQ(tkGetWidth(), 1024);
    }
    // The scene has to be adopted first, because calculateDimensions leaves the old values alone
    // when there is none.
    void measure(const tkTestScene& s) {
        loader.adopt(s.build());
        loader.calculateDimensions();
    }
    tkxTestLoader loader;
};

// The one face repeats index 0, so it is valid for any list with at least one point. Bounds are
// taken from the vertices, so points that no face uses still count.
tkTestMesh pointsMesh(std::vector<aiVector3D> points) {
    tkTestMesh m;
    m.name = "points";
    m.vertices = points;
    m.faces = {{0, 0, 0}};
    return m;
}

// The extents are 2, 4 and 1, so the scale is 512 / 4 = 128.
TEST_F(Bounds, WorkedExampleGivesCentreZeroAndScale128) {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::box("b", aiVector3D(-1, -2, -0.5f), aiVector3D(1, 2, 0.5f)));
    s.root.meshes = {0};
    measure(s);
    EXPECT_EQ(loader.sceneMin, aiVector3D(-1, -2, -0.5f));
    EXPECT_EQ(loader.sceneMax, aiVector3D(1, 2, 0.5f));
    EXPECT_EQ(loader.getSceneCenter(), tkVec3f(0, 0, 0));
    EXPECT_EQ(loader.normalizedScale, 128.0);
    EXPECT_EQ(loader.getNormalizedScale(), 128.0f);
}

struct HierarchyCase {
    const char* what;
    tkTestScene scene;
    aiVector3D min, max;
    // GoogleTest finds PrintTo when it describes a parameter; without it the struct would be
    // dumped as raw bytes.
    friend void PrintTo(const HierarchyCase& c, std::ostream* os) { *os << c.what; }
};

tkTestScene rootTranslatedChildHoldsMesh() {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::box("b", aiVector3D(0, 0, 0), aiVector3D(1, 1, 1)));
    s.root.transform = tkTestNode::translation(10, 0, 0);
    s.root.children.push_back({"child", {}, {0}, {}});
    return s;
}

// The first box lands at y 5 to 6 and the second stays at y 0 to 1, so y runs from 0 to 6. If the
// first node's transform leaked into its sibling, the minimum y would be 5.
tkTestScene siblingsFirstTranslated() {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::box("a", aiVector3D(0, 0, 0), aiVector3D(1, 1, 1)));
    s.meshes.push_back(tkTestMesh::box("b", aiVector3D(0, 0, 0), aiVector3D(1, 1, 1)));
    s.root.children.push_back({"first", tkTestNode::translation(0, 5, 0), {0}, {}});
    s.root.children.push_back({"second", {}, {1}, {}});
    return s;
}

tkTestScene nestedTranslations() {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::box("a", aiVector3D(0, 0, 0), aiVector3D(1, 1, 1)));
    tkTestNode inner{"inner", tkTestNode::translation(0, 0, 3), {0}, {}};
    s.root.children.push_back({"outer", tkTestNode::translation(2, 0, 0), {}, {inner}});
    return s;
}

// The same mesh covers x -4 to -3 under one node and 4 to 5 under the other. Measuring it once
// would lose one end of the range.
tkTestScene sharedMeshTwoPlacements() {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::box("a", aiVector3D(0, 0, 0), aiVector3D(1, 1, 1)));
    s.root.children.push_back({"left", tkTestNode::translation(-4, 0, 0), {0}, {}});
    s.root.children.push_back({"right", tkTestNode::translation(4, 0, 0), {0}, {}});
    return s;
}

// The second mesh is part of the scene but no node lists it; counting it would stretch the bounds
// to -50 and 50.
tkTestScene unnamedMeshAndUnusedVertex() {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::box("named", aiVector3D(0, 0, 0), aiVector3D(1, 1, 1)));
    s.meshes.push_back(tkTestMesh::box("unnamed", aiVector3D(-50, -50, -50), aiVector3D(50, 50, 50)));
    s.meshes[0].vertices.push_back(aiVector3D(0, 0, 9));  // no face uses it
    s.root.meshes = {0};
    return s;
}

// The order of the two transforms shows in the result. Moving first takes x 1..2 to 2..3, and the
// turn then gives x -1..0, y 2..3. Turning first would end at x 0..1, y 1..2.
tkTestScene scaledAndRotatedChild() {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::box("a", aiVector3D(1, 0, 0), aiVector3D(2, 1, 1)));
    aiMatrix4x4 rotate;  // a quarter turn about z: (x, y) -> (-y, x)
    rotate.a1 = 0, rotate.a2 = -1, rotate.b1 = 1, rotate.b2 = 0;
    s.root.transform = rotate;
    s.root.children.push_back({"moved", tkTestNode::translation(1, 0, 0), {0}, {}});
    return s;
}

class Hierarchy : public Bounds, public ::testing::WithParamInterface<HierarchyCase> {};

TEST_P(Hierarchy, MeasuresEveryNamedMeshUnderItsNodesTransform) {
    measure(GetParam().scene);
    EXPECT_EQ(loader.sceneMin, GetParam().min) << GetParam().what;
    EXPECT_EQ(loader.sceneMax, GetParam().max) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, Hierarchy,
    ::testing::Values(
        HierarchyCase{"the root's own transform counts", rootTranslatedChildHoldsMesh(),
                      aiVector3D(10, 0, 0), aiVector3D(11, 1, 1)},
        HierarchyCase{"a sibling's transform does not leak", siblingsFirstTranslated(),
                      aiVector3D(0, 0, 0), aiVector3D(1, 6, 1)},
        HierarchyCase{"nested transforms accumulate", nestedTranslations(), aiVector3D(2, 0, 3),
                      aiVector3D(3, 1, 4)},
        HierarchyCase{"a shared mesh counts at each node", sharedMeshTwoPlacements(),
                      aiVector3D(-4, 0, 0), aiVector3D(5, 1, 1)},
        HierarchyCase{"unnamed meshes do not count, unused vertices do",
                      unnamedMeshAndUnusedVertex(), aiVector3D(0, 0, 0), aiVector3D(1, 1, 9)},
        HierarchyCase{"the child's transform acts first, the root's last", scaledAndRotatedChild(),
                      aiVector3D(-1, 2, 0), aiVector3D(0, 3, 1)}));

// The walk changes the matrix it is given while descending, so it has to undo each step. Starting
// from (7, 8, 9) also shows that the caller's matrix is applied: adding the nested (2, 0, 3) gives
// a minimum of (9, 8, 12).
TEST_F(Bounds, NodeWalkRestoresTheAccumulatedTransform) {
    measure(nestedTranslations());
    aiMatrix4x4 trafo = tkTestNode::translation(7, 8, 9);
    const aiMatrix4x4 before = trafo;
    aiVector3D min(1e10f, 1e10f, 1e10f), max(-1e10f, -1e10f, -1e10f);
    loader.getBoundingBoxForNode(loader.scene->mRootNode, &min, &max, &trafo);
    EXPECT_EQ(trafo, before);
    EXPECT_EQ(min, aiVector3D(9, 8, 12));
}

struct ScaleCase {
    const char* what;
    std::vector<aiVector3D> points;
    double scale;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.what; }
};

class Scale : public Bounds, public ::testing::WithParamInterface<ScaleCase> {};

// The comparison is exact. Extents 8, 16 and 4 have exact reciprocals, but 1/3 has not, so that
// row would fail if the reciprocal were rounded to single precision.
TEST_P(Scale, IsHalfTheWidthOverTheLargestExtent) {
    tkTestScene s;
    s.meshes.push_back(pointsMesh(GetParam().points));
    s.root.meshes = {0};
    measure(s);
    EXPECT_EQ(loader.normalizedScale, GetParam().scale) << GetParam().what;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Extents, Scale,
    ::testing::Values(
        ScaleCase{"x largest", {{0, 0, 0}, {8, 2, 1}}, 512.0 * (1.0 / 8)},
        ScaleCase{"z largest", {{0, 0, 0}, {1, 2, 16}}, 512.0 * (1.0 / 16)},
        ScaleCase{"equal extents", {{0, 0, 0}, {4, 4, 4}}, 128},
        ScaleCase{"an extent of 3 is not a power of two", {{0, 0, 0}, {3, 1, 1}}, 512.0 * (1.0 / 3)},
        ScaleCase{"all at one point: no finite scale, 1 is used", {{5, 5, 5}, {5, 5, 5}}, 1.0},
        ScaleCase{"NaN coordinates: 1 is used", {{kNaN, kNaN, kNaN}}, 1.0}));

// The minimum starts at 1e10 and only moves down, so x values of 2e10 and 3e10 never replace it.
// The maximum starts at -1e10 and does reach 3e10.
TEST_F(Bounds, CoordinatesBeyondTheStartValuesAreBoundByThem) {
    tkTestScene s;
    s.meshes.push_back(pointsMesh({{2e10f, 0, 0}, {3e10f, 1, 1}}));
    s.root.meshes = {0};
    measure(s);
    EXPECT_EQ(loader.sceneMin.x, 1e10f);
    EXPECT_EQ(loader.sceneMax.x, 3e10f);
}

// With nothing measured, the minimum stays above the maximum. The centre still comes out as 0,
// since 1e10 and -1e10 cancel, but each extent is -2e10 and the scale turns negative: 512 / -2e10
// = -2.56e-8.
TEST_F(Bounds, NoNamedVertexLeavesTheStartValues) {
    tkTestScene s;
    s.meshes.push_back(pointsMesh({{1, 1, 1}}));  // no node names it
    measure(s);
    EXPECT_EQ(loader.sceneMin, aiVector3D(1e10f, 1e10f, 1e10f));
    EXPECT_EQ(loader.sceneMax, aiVector3D(-1e10f, -1e10f, -1e10f));
    EXPECT_EQ(loader.getSceneCenter(), tkVec3f(0, 0, 0));
    EXPECT_EQ(loader.normalizedScale, 512.0 * (1.0 / double(-2e10f)));
    EXPECT_NEAR(loader.normalizedScale, -2.56e-8, 1e-12);
}

// The line counts the meshes the scene holds, not those its nodes list: it says 2 although the
// root lists one. Adopting before the capture starts keeps other output out of the comparison.
TEST_F(Bounds, LogsTheCountsBeforeMeasuring) {
    tkSetLogLevel(TK_LOG_VERBOSE);
    tkTestScene s;
    s.meshes = {pointsMesh({{1, 1, 1}}), pointsMesh({{2, 2, 2}})};
    s.root.meshes = {1};
    loader.adopt(s.build());
    testing::internal::CaptureStdout();
    loader.calculateDimensions();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "TK: TK_VERBOSE: initted scene with 2 meshes & 0 animations\n");
    tkSetLogLevel(TK_LOG_WARNING);
}

// No scene is adopted here. The values set beforehand are arbitrary markers, so any write by
// calculateDimensions would show.
TEST_F(Bounds, WithoutASceneNothingChanges) {
    tkSetLogLevel(TK_LOG_VERBOSE);
    loader.sceneMin = aiVector3D(1, 2, 3);
    loader.sceneCenter = aiVector3D(4, 5, 6);
    loader.normalizedScale = 9;
    testing::internal::CaptureStdout();
    loader.calculateDimensions();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(loader.sceneMin, aiVector3D(1, 2, 3));
    EXPECT_EQ(loader.sceneCenter, aiVector3D(4, 5, 6));
    EXPECT_EQ(loader.normalizedScale, 9.0);
    tkSetLogLevel(TK_LOG_WARNING);
}

}  // namespace
