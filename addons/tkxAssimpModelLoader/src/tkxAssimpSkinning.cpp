// The skinning pass: every boned mesh's positions and normals are rebuilt from the
// imported vertices as weighted sums of their bone-transformed copies.
#include <vector>

#include <assimp/scene.h>

#include "tkxAssimpModelLoader.h"

namespace {

// The bone's node chain up to the root, applied after the bone's offset.
aiMatrix4x4 boneMatrix(const aiNode* root, const aiBone* bone) {
    // If no node bears the bone's name, the loop is skipped and the offset matrix alone is
    // returned.
    const aiNode* node = root->FindNode(bone->mName);
    aiMatrix4x4 m = bone->mOffsetMatrix;
    while (node) {
        aiMatrix4x4 parentSide = node->mTransformation;
        // Multiplying in place keeps the node on the left. For a bone node B directly under root R
        // the result is R * B * offset, so a vertex meets the offset first and the root last.
        parentSide *= m;
        m = parentSide;
        node = node->mParent;
    }
    return m;
}

}  // namespace

// Reads the node transforms as they stand, so they must be set for the wanted time beforehand. The
// imported vertices are never written, so errors don't build up from one call to the next.
void tkxAssimpModelLoader::updateSkinning() {
    for (tkxAssimpMeshHelper& record : meshes) {
        const aiMesh* m = record.mesh;

        std::vector<aiMatrix4x4> boneMatrices(m->mNumBones);
        for (unsigned int b = 0; b < m->mNumBones; ++b) {
            boneMatrices[b] = boneMatrix(scene->mRootNode, m->mBones[b]);
            // Set inside the bone loop, so a mesh without bones is never marked for upload or for
            // a cache refresh.
            record.hasChanged = true;
            record.cacheValid = false;
        }

        const bool hasNormals = m->HasNormals();
        // The loops below add to these arrays, so the last pose must be wiped first.
        for (aiVector3D& p : record.animatedPositions) p = aiVector3D(0, 0, 0);
        if (hasNormals) {
            for (aiVector3D& n : record.animatedNormals) n = aiVector3D(0, 0, 0);
        }

        for (unsigned int b = 0; b < m->mNumBones; ++b) {
            const aiBone* bone = m->mBones[b];
            const aiMatrix4x4& M = boneMatrices[b];
            for (unsigned int k = 0; k < bone->mNumWeights; ++k) {
                const unsigned int i = bone->mWeights[k].mVertexId;
                const float w = bone->mWeights[k].mWeight;
                const aiVector3D& v = m->mVertices[i];
                const float x = M.a1 * v.x + M.a2 * v.y + M.a3 * v.z + M.a4;
                const float y = M.b1 * v.x + M.b2 * v.y + M.b3 * v.z + M.b4;
                const float z = M.c1 * v.x + M.c2 * v.y + M.c3 * v.z + M.c4;
                aiVector3D& out = record.animatedPositions[i];
                // Each bone adds its weighted share: x values 2 and 6 with weights 0.25 and 0.75
                // give 0.5 + 4.5 = 5. Nothing divides by the total, so a vertex's weights must sum
                // to 1.
                out.x += w * x;
                out.y += w * y;
                out.z += w * z;
            }
            if (hasNormals && bone->mNumWeights > 0) {
                for (unsigned int k = 0; k < bone->mNumWeights; ++k) {
                    const unsigned int i = bone->mWeights[k].mVertexId;
                    const float w = bone->mWeights[k].mWeight;
                    const aiVector3D& n = m->mNormals[i];
                    // Normals are directions, so the translation column (a4, b4, c4) is left out.
                    const float x = M.a1 * n.x + M.a2 * n.y + M.a3 * n.z;
                    const float y = M.b1 * n.x + M.b2 * n.y + M.b3 * n.z;
                    const float z = M.c1 * n.x + M.c2 * n.y + M.c3 * n.z;
                    aiVector3D& out = record.animatedNormals[i];
                    out.x += w * x;
                    out.y += w * y;
                    out.z += w * z;
                }
            }
        }
    }
}
