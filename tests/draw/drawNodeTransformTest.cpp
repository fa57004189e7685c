// Node transforms while drawing: a mesh that is not skinned is drawn under the global
// transform of every node that holds it, as the bounds measured it; a skinned mesh,
// which skinning already put in scene space, and a mesh that no node holds are drawn
// once under the placement alone.
#include <array>
#include <string>
#include <vector>

#include "tkTestAllocationCounter.h"
#include "tkxDrawFixture.h"

namespace {

using Quad = std::array<tkVec3f, 4>;

Quad flat(float x0, float y0, float x1, float y1) {
    return {tkVec3f(x0, y0, 0), tkVec3f(x1, y0, 0), tkVec3f(x1, y1, 0), tkVec3f(x0, y1, 0)};
}

aiMatrix4x4 scaling(float s) {
    aiMatrix4x4 m;
    m.a1 = m.b2 = m.c3 = s;
    return m;
}

// A quad in the material of the same index, so no step of the import joins it with
// another.
tkTestMesh quadIn(unsigned material, float x0, float y0, float x1, float y1) {
    tkTestMesh m = tkxFlatQuad("quad" + std::to_string(material), x0, y0, x1, y1);
    m.material = material;
    return m;
}

// An animation of ten ticks whose one channel moves `node` from `from` to `to`.
tkTestAnimation tenTickMove(const char* name, const char* node, aiVector3D from, aiVector3D to) {
    tkTestAnimation a;
    a.name = name;
    a.duration = 10;
    a.channels.push_back({node, {{0, from}, {10, to}}, {}, {}});
    return a;
}

std::vector<tkTestMaterial> materials(size_t count) {
    std::vector<tkTestMaterial> out(count);
    for (size_t i = 0; i < count; i++) out[i].name = "material" + std::to_string(i);
    return out;
}

class DrawNodeTransformTest : public tkxDrawTest {
protected:
    // Draws a fresh frame and compares it with the quads, given in scene space.
    void expectDrawnExactly(const std::vector<Quad>& quads) {
        glClear(GL_COLOR_BUFFER_BIT);
        loader.draw(TK_MESH_FILL);
        std::vector<tkxWindowQuad> window;
        for (const Quad& q : quads) window.push_back(tkxPlacedQuad(loader, q));
        const tkxFrameMismatch mismatch = tkxCompareFrameWithQuads(window, 1.5);
        EXPECT_EQ(mismatch.strayDrawn, 0) << "pixels drawn outside every quad";
        EXPECT_EQ(mismatch.missing, 0) << "pixels inside a quad left undrawn";
    }

    // A fresh frame with `model` alone drawn in it, placed at the window centre.
    static std::vector<unsigned char> frameOf(tkxDrawTestLoader& model) {
        glClear(GL_COLOR_BUFFER_BIT);
        model.setPosition(512, 384, 0);
        model.draw(TK_MESH_FILL);
        return tkxReadFrame();
    }
};

// A file in centimetres: the import puts a 0.01 scale on the root node. The
// measured bounds are the metre-sized ones, and so must the picture be: exactly the
// 256 by 512 pixels of the same model with its vertices pre-scaled.
TEST_F(DrawNodeTransformTest, RootScaleDrawsLikePreScaledVertices) {
    tkTestScene centimetres;
    centimetres.meshes = {tkxFlatQuad("quad", -100, -200, 100, 200)};
    centimetres.materials = materials(1);
    centimetres.root.meshes = {0};
    centimetres.root.transform = scaling(0.01f);
    tkTestScene metres = centimetres;
    metres.meshes = {tkxFlatQuad("quad", -1, -2, 1, 2)};
    metres.root.transform = aiMatrix4x4();
    tkxDrawTestLoader inMetres;
    ASSERT_TRUE(tkxWriteAndLoad(centimetres, folder, "centimetres.assbin", loader));
    ASSERT_TRUE(tkxWriteAndLoad(metres, folder, "metres.assbin", inMetres));
    ASSERT_EQ(loader.getNormalizedScale(), 128);
    ASSERT_EQ(inMetres.getNormalizedScale(), 128);

    const std::vector<unsigned char> scaledByNode = frameOf(loader);
    const std::vector<unsigned char> preScaled = frameOf(inMetres);

    EXPECT_EQ(tkxDrawnPixelCount(scaledByNode), 256u * 512u);
    EXPECT_TRUE(scaledByNode == preScaled);
}

struct LayoutCase {
    const char* name;
    tkTestScene (*scene)();
    std::vector<Quad> drawn;  // in scene space
    double normalizedScale;   // 0: the measured one
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// One mesh held by two nodes, four units either side of the origin.
tkTestScene twoHolders() {
    tkTestScene s;
    s.meshes = {quadIn(0, -1, -1, 1, 1)};
    s.materials = materials(1);
    s.root.children = {{"left", tkTestNode::translation(-4, 0, 0), {0}, {}},
                       {"right", tkTestNode::translation(4, 0, 0), {0}, {}}};
    return s;
}

// A Z-up file: the import turns the root node a quarter turn about x, (x, y, z) to
// (x, z, -y), so a quad standing in the x-z plane faces the viewer. Taller above
// than below, so a turn the wrong way shows.
tkTestScene zUpRoot() {
    tkTestScene s;
    tkTestMesh standing;
    standing.name = "standing";
    standing.vertices = {{-2, 0, -1}, {1, 0, -1}, {1, 0, 3}, {-2, 0, 3}};
    standing.normals.assign(4, aiVector3D(0, -1, 0));
    standing.faces = {{0, 1, 2}, {0, 2, 3}};
    s.meshes = {standing};
    s.materials = materials(1);
    aiMatrix4x4 yUp;
    yUp.b2 = 0, yUp.b3 = 1;
    yUp.c2 = -1, yUp.c3 = 0;
    s.root.transform = yUp;
    s.root.meshes = {0};
    return s;
}

// Root moved by 3 along x holding one quad; its child doubles and holds another:
// that one lands at 3 + 2v, not at 2 (v + 3).
tkTestScene nested() {
    tkTestScene s;
    s.meshes = {quadIn(0, 1, -1, 2, 1), quadIn(1, -1, -1, 1, 1)};
    s.materials = materials(2);
    s.root.transform = tkTestNode::translation(3, 0, 0);
    s.root.meshes = {1};
    s.root.children = {{"doubled", scaling(2), {0}, {}}};
    return s;
}

class DrawNodeLayoutTest : public DrawNodeTransformTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DrawNodeLayoutTest, DrawsEachMeshWhereItsNodesPutIt) {
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(tkxWriteAndLoad(c.scene(), folder, "layout.assbin", loader));
    if (c.normalizedScale != 0) loader.normalizedScale = c.normalizedScale;
    loader.setPosition(512, 384, 0);
    expectDrawnExactly(c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DrawNodeLayoutTest,
    ::testing::Values(LayoutCase{"oneMeshTwoHolders", twoHolders, {flat(-5, -1, -3, 1), flat(3, -1, 5, 1)}, 0},
                      LayoutCase{"zUpRoot", zUpRoot, {flat(-2, -1, 1, 3)}, 0},
                      LayoutCase{"nestedProductRootOnTheLeft", nested, {flat(2, -1, 4, 1), flat(5, -2, 7, 2)}, 0}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A rigid mesh on a node that an animation channel slides from x -3 to 3 over ten
// ticks: each draw shows it where the node stands at that time.
TEST_F(DrawNodeTransformTest, AnimatedNodeCarriesItsMesh) {
    tkTestScene s;
    s.meshes = {quadIn(0, -1, -1, 1, 1)};
    s.materials = materials(1);
    s.root.children = {{"mover", tkTestNode::translation(-3, 0, 0), {0}, {}}};
    s.animations = {tenTickMove("slide", "mover", aiVector3D(-3, 0, 0), aiVector3D(3, 0, 0))};
    ASSERT_TRUE(tkxWriteAndLoad(s, folder, "slide.assbin", loader));
    loader.normalizedScale = 40;  // the measured one fits only the imported pose
    loader.setPosition(512, 384, 0);

    loader.setTime(2.5f);
    expectDrawnExactly({flat(-2.5f, -1, -0.5f, 1)});
    loader.setTime(7.5f);
    expectDrawnExactly({flat(0.5f, -1, 2.5f, 1)});
}

// A skinned quad and a rigid one, both held by two nodes four units either side of
// the origin; the skinned one's bone node stands at (0, 4, 0) at tick 5.
tkTestScene skinnedAndRigid() {
    tkTestScene s;
    tkTestMesh skinned = quadIn(0, -1, -1, 1, 1);
    skinned.bones.push_back({"mover", aiMatrix4x4(), {{0, 1}, {1, 1}, {2, 1}, {3, 1}}});
    s.meshes = {skinned, quadIn(1, -1, -4, 1, -2)};
    s.materials = materials(2);
    s.root.children = {{"left", tkTestNode::translation(-4, 0, 0), {0, 1}, {}},
                       {"right", tkTestNode::translation(4, 0, 0), {0, 1}, {}},
                       {"mover", aiMatrix4x4(), {}, {}}};
    s.animations = {tenTickMove("lift", "mover", aiVector3D(0, 2, 0), aiVector3D(0, 6, 0))};
    return s;
}

// The skinned positions come from the bone's node chain alone: drawn once, where
// skinning put them, not again under each holder. The rigid quad beside it is drawn
// under both holders.
TEST_F(DrawNodeTransformTest, SkinnedMeshIsDrawnOnceWhereSkinningPutsIt) {
    ASSERT_TRUE(tkxWriteAndLoad(skinnedAndRigid(), folder, "skinned.assbin", loader));
    loader.setPosition(512, 384, 0);
    loader.setTime(5);
    expectDrawnExactly({flat(-1, 3, 1, 5), flat(-5, -4, -3, -2), flat(3, -4, 5, -2)});
}

// A quad weighted half and half to two bones whose nodes stand at the origin, held by
// a node that doubles it and moves it by (3, 1): drawn there it covers (1, -1) to
// (5, 3). `bones` false gives the same quad without bones; `animated` adds an
// animation whose channel keeps one bone where it stands.
tkTestScene quadUnderMovedNode(bool bones, bool animated) {
    tkTestScene s;
    tkTestMesh quad = quadIn(0, -1, -1, 1, 1);
    const std::vector<aiVertexWeight> half = {{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}};
    if (bones) quad.bones = {{"boneA", aiMatrix4x4(), half}, {"boneB", aiMatrix4x4(), half}};
    s.meshes = {quad};
    s.materials = materials(1);
    s.root.children = {{"holder", tkTestNode::translation(3, 1, 0) * scaling(2), {0}, {}},
                       {"boneA", aiMatrix4x4(), {}, {}},
                       {"boneB", aiMatrix4x4(), {}, {}}};
    if (animated) s.animations = {tenTickMove("still", "boneA", aiVector3D(0, 0, 0), aiVector3D(0, 0, 0))};
    return s;
}

// Without an animation nothing skins the mesh: it keeps its own coordinates, and its
// node places it exactly as it places the same quad without bones.
TEST_F(DrawNodeTransformTest, MeshWithBonesInASceneWithoutAnimationsIsPlacedByItsNode) {
    tkxDrawTestLoader withoutBones;
    ASSERT_TRUE(tkxWriteAndLoad(quadUnderMovedNode(true, false), folder, "rigged.assbin", loader));
    ASSERT_TRUE(tkxWriteAndLoad(quadUnderMovedNode(false, false), folder, "plain.assbin", withoutBones));
    ASSERT_TRUE(loader.meshes[0].mesh->HasBones());
    ASSERT_EQ(loader.getNormalizedScale(), withoutBones.getNormalizedScale());

    const std::vector<unsigned char> rigged = frameOf(loader);
    const std::vector<unsigned char> plain = frameOf(withoutBones);

    EXPECT_GT(tkxDrawnPixelCount(rigged), 0u);
    EXPECT_TRUE(rigged == plain);
    expectDrawnExactly({flat(1, -1, 5, 3)});
}

// With an animation the same mesh is skinned, and its bones alone place it: drawn
// once, where they put it, not again under its node.
TEST_F(DrawNodeTransformTest, MeshWithBonesInAnAnimatedSceneIsPlacedBySkinning) {
    ASSERT_TRUE(tkxWriteAndLoad(quadUnderMovedNode(true, true), folder, "rigged.assbin", loader));
    loader.setPosition(512, 384, 0);
    expectDrawnExactly({flat(-1, -1, 1, 1)});
}

// Node transforms, per-holder draws and the upload of skinned arrays, frame after
// frame, without touching the heap.
TEST_F(DrawNodeTransformTest, DrawingAllocatesNothing) {
    if (!tkTestCountsAllocations()) GTEST_SKIP() << "allocations are not counted in this build";
    ASSERT_TRUE(tkxWriteAndLoad(skinnedAndRigid(), folder, "skinned.assbin", loader));
    loader.setPosition(512, 384, 0);
    loader.setTime(2.5f);
    loader.draw(TK_MESH_FILL);  // warm up
    loader.setTime(7.5f);

    const long before = tkTestAllocationCount();
    loader.draw(TK_MESH_FILL);
    EXPECT_EQ(tkTestAllocationCount(), before);
}

}  // namespace
