// The flattened node tree: each node's global transform from the root down, and the
// nodes that hold each mesh, in depth-first order.
#include <memory>

#include <gtest/gtest.h>

#include "tkTestAllocationCounter.h"
#include "tkTestScene.h"
#include "tkxAssimpNodeTransforms.h"

namespace {

// Each holder's global translation tells which node it is:
//   root            holds mesh 1
//     a    (+1)     holds mesh 0
//       a1 (+10)    holds meshes 0 and 1
//     b    (+100)   holds mesh 0
// Mesh 2 has no holder.
tkTestScene holderScene() {
    tkTestScene s;
    s.meshes = {tkTestMesh::quad("m0"), tkTestMesh::quad("m1"), tkTestMesh::quad("m2")};
    s.root.meshes = {1};
    tkTestNode a1{"a1", tkTestNode::translation(10, 0, 0), {0, 1}, {}};
    tkTestNode a{"a", tkTestNode::translation(1, 0, 0), {0}, {a1}};
    tkTestNode b{"b", tkTestNode::translation(100, 0, 0), {0}, {}};
    s.root.children = {a, b};
    return s;
}

class NodeTransforms : public ::testing::Test {
protected:
    void build(const tkTestScene& s) {
        scene = s.build();
        transforms.build(scene.get());
    }
    float holderX(unsigned mesh, unsigned k) { return transforms.holderTransform(mesh, k).a4; }

    std::unique_ptr<aiScene> scene;
    tkxAssimpNodeTransforms transforms;
};

// Root translation, then a scale, then a quarter turn about z holding the mesh: the
// turn acts on a point first and the root's translation last. Any other order, or a
// transposed product, puts (1, 0, 0) elsewhere.
TEST_F(NodeTransforms, MultipliesFromTheRootDownRootOnTheLeft) {
    tkTestScene s;
    s.meshes = {tkTestMesh::quad("m")};
    aiMatrix4x4 doubled;
    doubled.a1 = doubled.b2 = doubled.c3 = 2;
    aiMatrix4x4 turned;  // (x, y, z) -> (-y, x, z)
    turned.a1 = 0, turned.a2 = -1, turned.b1 = 1, turned.b2 = 0;
    s.root.transform = tkTestNode::translation(10, 0, 0);
    s.root.children = {{"doubled", doubled, {}, {{"turned", turned, {0}, {}}}}};
    build(s);

    ASSERT_EQ(transforms.holderCount(0), 1u);
    EXPECT_EQ(transforms.holderTransform(0, 0) * aiVector3D(1, 0, 0), aiVector3D(10, 2, 0));
    EXPECT_EQ(transforms.holderTransform(0, 0) * aiVector3D(0, 1, 3), aiVector3D(8, 0, 6));
}

TEST_F(NodeTransforms, ListsEveryHolderOfAMeshInDepthFirstOrder) {
    build(holderScene());

    ASSERT_EQ(transforms.holderCount(0), 3u);
    EXPECT_EQ(holderX(0, 0), 1);    // a, before its child
    EXPECT_EQ(holderX(0, 1), 11);   // a1
    EXPECT_EQ(holderX(0, 2), 100);  // b, without its earlier sibling's translations
    ASSERT_EQ(transforms.holderCount(1), 2u);
    EXPECT_EQ(holderX(1, 0), 0);  // the root
    EXPECT_EQ(holderX(1, 1), 11);
    EXPECT_EQ(transforms.holderCount(2), 0u);
}

// Animation rewrites node transforms in place; an update sees the new values, in the
// node itself and in everything below it.
TEST_F(NodeTransforms, UpdateTakesTheNodeTransformsAsTheyStandNow) {
    build(holderScene());
    aiNode* a = scene->mRootNode->mChildren[0];
    a->mTransformation = tkTestNode::translation(5, 0, 7);

    transforms.update();

    EXPECT_EQ(transforms.holderTransform(0, 0) * aiVector3D(0, 0, 0), aiVector3D(5, 0, 7));
    EXPECT_EQ(transforms.holderTransform(0, 1) * aiVector3D(0, 0, 0), aiVector3D(15, 0, 7));
    EXPECT_EQ(holderX(0, 2), 100);
}

TEST_F(NodeTransforms, HoldsNothingUnbuiltOrCleared) {
    EXPECT_EQ(transforms.holderCount(0), 0u);
    build(holderScene());
    transforms.clear();
    EXPECT_EQ(transforms.holderCount(0), 0u);
    EXPECT_EQ(transforms.holderCount(1), 0u);
}

TEST_F(NodeTransforms, UpdateAllocatesNothing) {
    if (!tkTestCountsAllocations()) GTEST_SKIP() << "allocations are not counted in this build";
    build(holderScene());
    const long before = tkTestAllocationCount();
    transforms.update();
    EXPECT_EQ(tkTestAllocationCount(), before);
}

}  // namespace
