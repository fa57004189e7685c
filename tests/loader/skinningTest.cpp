// CPU skinning of the records from the bones and the node hierarchy.
#include <cstring>

#include <gtest/gtest.h>

#include "tkTestGL.h"
#include "tkTestScene.h"
#include "tkxTestLoader.h"

namespace {

// Skins one quad on the CPU and compares the animated positions and normals in its record with
// results worked out from the bone offsets, node transforms and weights. Each test edits the
// shared scene description, then calls load, which builds the scene, gives it to the loader and
// loads its resources; that first load already skins once. Later poses are set through
// setNormalizedTime. The fixture keeps its own copy of the description, so the imported vertices
// stay available for comparison.
aiMatrix4x4 quarterTurnAboutZ() {
    aiMatrix4x4 m;
    m.a1 = 0, m.a2 = -1, m.b1 = 1, m.b2 = 0;
    return m;
}

// One quad of four vertices at (1..2, 1..2); bones are added per test. The scene
// has one animation, whose only channel moves a node no bone names.
tkTestScene skinnedQuadScene() {
    tkTestScene s;
    s.meshes.push_back(tkTestMesh::quad("skin", 1, 1));
    // The last normal is deliberately not of unit length: a skinning step that normalised its
    // results would change it.
    s.meshes[0].normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    s.materials.push_back({});
    s.root.meshes = {0};
    s.root.children = {{"bone", {}, {}, {}}, {"idle", {}, {}, {}}};
    tkTestAnimation a{"a", 2, 25, {}};
    // The idle node starts at the origin, so a bone bound to it adds no movement in the pose right
    // after loading.
    a.channels = {{"idle", {aiVectorKey(0, aiVector3D(0, 0, 0)), aiVectorKey(2, aiVector3D(1, 0, 0))}, {}, {}}};
    s.animations.push_back(a);
    return s;
}

class Skinning : public GLTest {
protected:
    void load(const tkTestScene& s) {
        source = s;
        loader.adopt(s.build());
        loader.loadGLResources();
    }
    // Access through at makes a missing record throw instead of reading past the end of the list.
    const tkxAssimpMeshHelper& record(size_t i = 0) { return loader.meshes.at(i); }
    aiVector3D vertex(size_t i) const { return source.meshes[0].vertices[i]; }
    aiVector3D normal(size_t i) const { return source.meshes[0].normals[i]; }
    tkTestScene source;
    tkxTestLoader loader;
};

// Weight 1 times an identity matrix brings in no rounding, so the results can be compared exactly.
TEST_F(Skinning, FullWeightOnAnIdentityBoneKeepsTheImportedVertex) {
    tkTestScene s = skinnedQuadScene();
    s.meshes[0].bones = {{"bone", {}, {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}}}};
    load(s);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(record().animatedPositions[i], vertex(i)) << i;
        EXPECT_EQ(record().animatedNormals[i], normal(i)) << i;
    }
}

// Vertex 0 has weights 0.5 and 0.25, so it ends at 0.75 of its imported place and its normal at
// 0.75 of its length. Vertices 2 and 3 have no weight at all, and a sum with no terms is zero.
TEST_F(Skinning, UnweightedVerticesEndAtTheOriginAndWeightsAreNotNormalised) {
    tkTestScene s = skinnedQuadScene();
    s.meshes[0].bones = {{"bone", {}, {{0, 0.5f}, {1, 1.0f}}}, {"idle", {}, {{0, 0.25f}}}};
    load(s);
    const aiVector3D& p0 = record().animatedPositions[0];
    EXPECT_NEAR(p0.x, 0.75f * vertex(0).x, 1e-6);
    EXPECT_NEAR(p0.y, 0.75f * vertex(0).y, 1e-6);
    EXPECT_NEAR(record().animatedNormals[0].x, 0.75f, 1e-6);
    for (size_t i : {2, 3}) {
        EXPECT_EQ(record().animatedPositions[i], aiVector3D(0, 0, 0)) << i;
        EXPECT_EQ(record().animatedNormals[i], aiVector3D(0, 0, 0)) << i;
    }
}

// The turn sits on the root so that the order matters: applied before the bone's translation, it
// would take (1, 4, 5) to (-4, 1, 5) and then to (6, 1, 5).
TEST_F(Skinning, BoneMatrixIsTheNodeChainAppliedAfterTheOffset) {
    tkTestScene s = skinnedQuadScene();
    s.root.transform = quarterTurnAboutZ();
    s.root.children[0].transform = tkTestNode::translation(10, 0, 0);
    s.meshes[0].bones = {{"bone", tkTestNode::translation(0, 3, 5), {{0, 1.0f}}}};
    load(s);
    // root * bone * offset: (1, 1, 0) -> (1, 4, 5) -> (11, 4, 5) -> (-4, 11, 5).
    EXPECT_EQ(record().animatedPositions[0], aiVector3D(-4, 11, 5));
    // Normals take the rotation block only: (1, 0, 0) -> (0, 1, 0).
    EXPECT_EQ(record().animatedNormals[0], aiVector3D(0, 1, 0));
}

// The walk up the parents starts at the root itself, whose transform must count once: counting it
// twice would move the vertex by 20.
TEST_F(Skinning, ABoneOnTheRootUsesTheRootTransformAndItsOffset) {
    tkTestScene s = skinnedQuadScene();
    s.root.transform = tkTestNode::translation(10, 0, 0);
    s.meshes[0].bones = {{"root", tkTestNode::translation(0, 1, 0), {{1, 1.0f}}}};
    load(s);
    EXPECT_EQ(record().animatedPositions[1], vertex(1) + aiVector3D(10, 1, 0));
}

// The root's translation of 10 must not show up in the result, since a bone without a node has no
// chain of parents to follow.
TEST_F(Skinning, ABoneNamingNoNodeUsesItsOffsetAlone) {
    tkTestScene s = skinnedQuadScene();
    s.root.transform = tkTestNode::translation(10, 0, 0);
    s.meshes[0].bones = {{"ghost", tkTestNode::translation(0, 0, 2), {{2, 1.0f}}}};
    load(s);
    EXPECT_EQ(record().animatedPositions[2], vertex(2) + aiVector3D(0, 0, 2));
}

// Having bones is enough to mark the record; neither movement nor weights are needed. The
// positions drop to the origin because nothing is summed for them.
TEST_F(Skinning, ASkinnedMeshIsMarkedEvenWhenItsBonesDoNotMove) {
    tkTestScene s = skinnedQuadScene();
    s.meshes[0].bones = {{"bone", {}, {}}};  // no weights either
    load(s);
    EXPECT_TRUE(record().hasChanged);
    EXPECT_FALSE(record().cacheValid);
    EXPECT_EQ(record().animatedPositions[0], aiVector3D(0, 0, 0));
}

// Changing the time must neither mark the record nor rebuild its mesh, even though the animation
// does move another node.
TEST_F(Skinning, AMeshWithoutBonesKeepsItsFlagsAndImportedCache) {
    tkTestScene s = skinnedQuadScene();
    load(s);
    const tkMesh imported = record().cachedMesh;
    for (float t : {0.1f, 0.5f, 0.9f}) loader.setNormalizedTime(t);
    EXPECT_FALSE(record().hasChanged);
    EXPECT_TRUE(record().cacheValid);
    EXPECT_EQ(record().cachedMesh, imported);
    EXPECT_EQ(loader.getCurrentAnimatedMesh(0).getVertices()[0], tkVec3f(1, 1, 0));
}

// The empty normal list must be left alone; indexing it by vertex would read out of bounds.
TEST_F(Skinning, AMeshWithoutNormalsSkinsPositionsOnly) {
    tkTestScene s = skinnedQuadScene();
    s.meshes[0].normals.clear();
    s.meshes[0].bones = {{"bone", tkTestNode::translation(1, 0, 0), {{0, 1.0f}}}};
    load(s);
    EXPECT_TRUE(record().animatedNormals.empty());
    EXPECT_EQ(record().animatedPositions[0], vertex(0) + aiVector3D(1, 0, 0));
}

TEST_F(Skinning, FollowsTheAnimatedNodeAndRepeatsBitForBit) {
    tkTestScene s = skinnedQuadScene();
    s.animations[0].channels[0].node = "bone";
    // The second key is a unit quaternion, 0.36 + 0.64 = 1, so the bone turns without being
    // scaled.
    s.animations[0].channels[0].rotations = {aiQuatKey(0, aiQuaternion(1, 0, 0, 0)),
                                             aiQuatKey(2, aiQuaternion(0.6f, 0, 0.8f, 0))};
    s.meshes[0].bones = {{"bone", {}, {{0, 0.7f}, {1, 1.0f}, {2, 0.3f}, {3, 1.0f}}},
                         {"idle", {}, {{0, 0.3f}, {2, 0.7f}}}};
    load(s);
    loader.setNormalizedTime(0.5f);
    // Makes sure the pose really differs from the import; otherwise the repeat below would prove
    // nothing.
    EXPECT_NE(record().animatedPositions[1], vertex(1));
    // These have to be copies, because record returns a reference whose arrays the next time
    // change overwrites.
    const std::vector<aiVector3D> positions = record().animatedPositions;
    const std::vector<aiVector3D> normals = record().animatedNormals;
    for (float t : {0.0f, 0.3f, 0.77f, 2.0f}) loader.setNormalizedTime(t);
    loader.setNormalizedTime(0.5f);
    ASSERT_EQ(record().animatedPositions.size(), positions.size());
    // Comparing bytes catches even the last bit. The pose must be computed from the imported
    // vertices each time: building on the previous pose would let rounding pile up over the times
    // in between.
    EXPECT_EQ(std::memcmp(positions.data(), record().animatedPositions.data(),
                          positions.size() * sizeof(aiVector3D)), 0);
    EXPECT_EQ(std::memcmp(normals.data(), record().animatedNormals.data(),
                          normals.size() * sizeof(aiVector3D)), 0);
}

}  // namespace
