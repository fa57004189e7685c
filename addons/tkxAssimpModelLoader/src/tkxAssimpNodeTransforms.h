#pragma once
#include <vector>

#include <assimp/matrix4x4.h>
#include <assimp/scene.h>

// Every node's global transform (the node transforms from the root down to it
// multiplied together, the root's on the left) and, for each mesh, the nodes that
// hold it. The tree is flattened once per model, parents before children, so a
// frame's transforms come from one pass over a list: no search, no recursion and no
// allocation per frame.
class tkxAssimpNodeTransforms {
public:
    // Flattens the scene's node tree and lists each mesh's holders. Animation only
    // rewrites node transforms, never the tree's shape, so this holds for the
    // scene's whole life.
    void build(const aiScene* scene);
    void clear();
    // Recomputes every global transform from the node transforms as they stand now.
    void update();

    // How many nodes hold mesh `mesh` (0 for a mesh no node holds), and the global
    // transform of the k-th of them, in depth-first order: a node before its
    // children, children in list order.
    unsigned holderCount(unsigned mesh) const;
    const aiMatrix4x4& holderTransform(unsigned mesh, unsigned k) const;

private:
    void flatten(const aiNode* node, int parent);

    std::vector<const aiNode*> nodes;   // depth-first, parents before children
    std::vector<int> parents;           // index into nodes; -1 for the root
    std::vector<aiMatrix4x4> globals;   // one per node, as of the last update
    std::vector<unsigned> holderStart;  // per mesh, where its holders begin; one extra at the end
    std::vector<unsigned> holders;      // node indices, grouped by mesh
};
