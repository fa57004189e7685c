// The scene's node tree flattened for drawing: global transforms per frame and the
// nodes that hold each mesh.
#include "tkxAssimpNodeTransforms.h"

void tkxAssimpNodeTransforms::build(const aiScene* scene) {
    clear();
    flatten(scene->mRootNode, -1);
    globals.resize(nodes.size());

    // Counting sort of (mesh, node) pairs by mesh: visiting the nodes in depth-first
    // order keeps each mesh's holders in that order.
    holderStart.assign(scene->mNumMeshes + 1, 0);
    for (const aiNode* node : nodes) {
        for (unsigned int m = 0; m < node->mNumMeshes; ++m) ++holderStart[node->mMeshes[m] + 1];
    }
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) holderStart[m + 1] += holderStart[m];
    holders.resize(holderStart.back());
    std::vector<unsigned> next(holderStart.begin(), holderStart.end() - 1);
    for (unsigned int n = 0; n < nodes.size(); ++n) {
        for (unsigned int m = 0; m < nodes[n]->mNumMeshes; ++m) holders[next[nodes[n]->mMeshes[m]]++] = n;
    }
    update();
}

void tkxAssimpNodeTransforms::flatten(const aiNode* node, int parent) {
    const int self = static_cast<int>(nodes.size());
    nodes.push_back(node);
    parents.push_back(parent);
    for (unsigned int c = 0; c < node->mNumChildren; ++c) flatten(node->mChildren[c], self);
}

void tkxAssimpNodeTransforms::clear() {
    nodes.clear();
    parents.clear();
    globals.clear();
    holderStart.clear();
    holders.clear();
}

void tkxAssimpNodeTransforms::update() {
    // Each parent comes before its children, so its global transform is ready. The
    // root starts from the identity, as the bounds walk does.
    for (size_t n = 0; n < nodes.size(); ++n) {
        const aiMatrix4x4 parent = parents[n] < 0 ? aiMatrix4x4() : globals[parents[n]];
        globals[n] = parent * nodes[n]->mTransformation;
    }
}

unsigned tkxAssimpNodeTransforms::holderCount(unsigned mesh) const {
    // Cleared, nothing holds anything.
    if (mesh + 1 >= holderStart.size()) return 0;
    return holderStart[mesh + 1] - holderStart[mesh];
}

const aiMatrix4x4& tkxAssimpNodeTransforms::holderTransform(unsigned mesh, unsigned k) const {
    return globals[holders[holderStart[mesh] + k]];
}
