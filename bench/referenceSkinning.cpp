/*
 * Skins a scene's meshes on the CPU in two stages. The constructor turns Assimp's per-bone weight
 * lists into one flat array grouped by vertex and sizes the outputs; run() then refreshes the bone
 * matrices and, only after that, the vertices that read them. Node and mesh pointers are kept
 * rather than copied, so the scene must outlive this object, and a change to a node's
 * transformation takes effect at the next run().
 */
#include "referenceSkinning.h"

ReferenceSkinning::ReferenceSkinning(const aiScene* scene) : meshes_(scene->mNumMeshes) {
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        MeshSkin& skin = meshes_[m];
        const aiMesh* mesh = scene->mMeshes[m];
        skin.mesh = mesh;
        // A mesh without bones keeps empty vectors, and the empty boneNodes is what makes run()
        // pass over it.
        if (mesh->mNumBones == 0) continue;

        for (unsigned b = 0; b < mesh->mNumBones; ++b)
            skin.boneNodes.push_back(scene->mRootNode->FindNode(mesh->mBones[b]->mName));
        skin.boneMatrices.resize(mesh->mNumBones);

        // Counting pass, then a fill pass in bone order: each vertex's pairs come out
        // in the order the loader adds them.
        std::vector<unsigned> counts(mesh->mNumVertices, 0);
        for (unsigned b = 0; b < mesh->mNumBones; ++b)
            for (unsigned w = 0; w < mesh->mBones[b]->mNumWeights; ++w) ++counts[mesh->mBones[b]->mWeights[w].mVertexId];
        // Running sums of the counts, with one extra entry as the end of the last vertex. Counts
        // 2, 0, 3 give 0, 2, 2, 5: vertex 1 owns an empty range and vertex 2 owns slots 2 to 4.
        skin.firstInfluence.assign(mesh->mNumVertices + 1, 0);
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) skin.firstInfluence[v + 1] = skin.firstInfluence[v] + counts[v];
        skin.influences.resize(skin.firstInfluence.back());
        // A moving copy of the start positions: each write advances its vertex's cursor, while
        // firstInfluence stays intact for skinVertices.
        std::vector<unsigned> next(skin.firstInfluence.begin(), skin.firstInfluence.end() - 1);
        for (unsigned b = 0; b < mesh->mNumBones; ++b) {
            const aiBone* bone = mesh->mBones[b];
            for (unsigned w = 0; w < bone->mNumWeights; ++w)
                skin.influences[next[bone->mWeights[w].mVertexId]++] = {b, bone->mWeights[w].mWeight};
        }

        skin.positions.resize(mesh->mNumVertices);
        if (mesh->HasNormals()) skin.normals.resize(mesh->mNumVertices);
    }
}

size_t ReferenceSkinning::weightCount() const {
    size_t count = 0;
    for (const MeshSkin& skin : meshes_) count += skin.influences.size();
    return count;
}

void ReferenceSkinning::run() {
    for (MeshSkin& skin : meshes_) {
        if (skin.boneNodes.empty()) continue;
        computeBoneMatrices(skin);
        skinVertices(skin);
    }
}

// Offset first, then each node up to the root multiplied on the left, exactly as the
// loader chains them.
void ReferenceSkinning::computeBoneMatrices(MeshSkin& skin) const {
    for (size_t b = 0; b < skin.boneNodes.size(); ++b) {
        aiMatrix4x4 matrix = skin.mesh->mBones[b]->mOffsetMatrix;
        // A bone under node N below root R ends as R * N * offset. With a null node the loop does
        // not run and the offset matrix stands alone.
        for (const aiNode* node = skin.boneNodes[b]; node; node = node->mParent) {
            aiMatrix4x4 chained = node->mTransformation;
            chained *= matrix;
            matrix = chained;
        }
        skin.boneMatrices[b] = matrix;
    }
}

void ReferenceSkinning::skinVertices(MeshSkin& skin) {
    const aiMesh* mesh = skin.mesh;
    const bool withNormals = !skin.normals.empty();
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& p = mesh->mVertices[v];
        // Sums start at zero, so a vertex without influences ends at the origin. The weights are
        // used as they come, with no division by their total.
        aiVector3D position(0, 0, 0), normal(0, 0, 0);
        for (unsigned i = skin.firstInfluence[v]; i < skin.firstInfluence[v + 1]; ++i) {
            const aiMatrix4x4& m = skin.boneMatrices[skin.influences[i].bone];
            const float w = skin.influences[i].weight;
            // Affine product, each row summed left to right, then scaled and added.
            const float x = m.a1 * p.x + m.a2 * p.y + m.a3 * p.z + m.a4;
            const float y = m.b1 * p.x + m.b2 * p.y + m.b3 * p.z + m.b4;
            const float z = m.c1 * p.x + m.c2 * p.y + m.c3 * p.z + m.c4;
            position.x += w * x;
            position.y += w * y;
            position.z += w * z;
            // Normals go through the upper 3x3 part only, as translation does not apply to
            // directions, and the sum is not normalised afterwards.
            if (withNormals) {
                const aiVector3D& n = mesh->mNormals[v];
                const float nx = m.a1 * n.x + m.a2 * n.y + m.a3 * n.z;
                const float ny = m.b1 * n.x + m.b2 * n.y + m.b3 * n.z;
                const float nz = m.c1 * n.x + m.c2 * n.y + m.c3 * n.z;
                normal.x += w * nx;
                normal.y += w * ny;
                normal.z += w * nz;
            }
        }
        skin.positions[v] = position;
        if (withNormals) skin.normals[v] = normal;
    }
}
