/*
 * Builds a procedural Assimp scene in memory. buildHeavyScene assembles the bone hierarchy, two
 * skinned cylinders, two materials and one animation, which refer to each other by index or by
 * name: mesh nodes index mMeshes, meshes index mMaterials, and bones, nodes and channels meet
 * through the strings of boneName. boneRestOffset is the one source of the rest pose for the node
 * transformations, the offset matrices and the position keys, so a change there moves all three
 * together. Arrays come from new[] because the aiScene destructor deletes what hangs off it.
 */
#include "heavyScene.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <assimp/material.h>

namespace {

// Pads to two digits, so bone 7 becomes "bone07". Mesh bones, hierarchy nodes and animation
// channels must all take their names from here, as Assimp links them by string.
std::string boneName(unsigned bone) {
    char name[16];
    std::snprintf(name, sizeof name, "bone%02u", bone);
    return name;
}

// Bone k hangs below bone (k - 1) / 2: a binary tree six levels deep.
unsigned parentOf(unsigned bone) { return (bone - 1) / 2; }

// Offset from the parent bone, not from the origin. The children of bone k are 2k + 1 and 2k + 2,
// so the odd one goes half a unit to +x and the even one half a unit to -x, both one unit up.
aiVector3D boneRestOffset(unsigned bone) {
    if (bone == 0) return aiVector3D(0, 0, 0);
    return aiVector3D(bone % 2 ? 0.5f : -0.5f, 1.0f, 0);
}

aiMatrix4x4 translation(const aiVector3D& t) {
    aiMatrix4x4 m;
    aiMatrix4x4::Translation(t, m);
    return m;
}

// Climbs to the root, putting each ancestor's translation on the left. Bone 4 starts at (-0.5, 1,
// 0), its parent 1 adds (0.5, 1, 0) and bone 0 adds nothing, ending at (0, 2, 0). The loop stops
// at bone 0 because parentOf(0) would wrap around in unsigned arithmetic.
aiMatrix4x4 boneRestGlobal(unsigned bone) {
    aiMatrix4x4 global = translation(boneRestOffset(bone));
    while (bone != 0) {
        bone = parentOf(bone);
        global = translation(boneRestOffset(bone)) * global;
    }
    return global;
}

// A cylinder around a vertical axis through (centreX, 0, 0); the seam shares its
// vertices so every vertex has its own position and no import step merges any.
aiMesh* buildCylinder(const char* name, float centreX, float radius, unsigned material) {
    const unsigned rows = heavyRows, columns = heavyColumns;
    const float height = 8.0f;
    aiMesh* mesh = new aiMesh;
    mesh->mName = name;
    mesh->mMaterialIndex = material;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = rows * columns;
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    mesh->mNormals = new aiVector3D[mesh->mNumVertices];
    mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
    mesh->mNumUVComponents[0] = 2;
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned c = 0; c < columns; ++c) {
            const unsigned v = r * columns + c;
            const float angle = 6.2831853f * float(c) / float(columns);
            const float y = height * float(r) / float(rows - 1);
            mesh->mVertices[v] = aiVector3D(centreX + radius * std::cos(angle), y, radius * std::sin(angle));
            mesh->mNormals[v] = aiVector3D(std::cos(angle), 0, std::sin(angle));
            mesh->mTextureCoords[0][v] = aiVector3D(float(c) / float(columns), float(r) / float(rows - 1), 0);
        }
    }

    // Each of the 399 gaps between rows carries 256 quads of two triangles, 204288 faces in all.
    mesh->mNumFaces = 2 * (rows - 1) * columns;
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    unsigned f = 0;
    for (unsigned r = 0; r + 1 < rows; ++r) {
        for (unsigned c = 0; c < columns; ++c) {
            // The modulo closes the ring: for column 255, b is column 0 of the same row.
            const unsigned a = r * columns + c, b = r * columns + (c + 1) % columns;
            const unsigned d = a + columns, e = b + columns;
            const unsigned quad[2][3] = {{a, d, b}, {b, d, e}};
            for (const auto& triangle : quad) {
                aiFace& face = mesh->mFaces[f++];
                face.mNumIndices = 3;
                face.mIndices = new unsigned[3]{triangle[0], triangle[1], triangle[2]};
            }
        }
    }

    // Vertex row r leans on four consecutive bones starting at its height band; the
    // weights (summing to 1) rotate with the column so neighbours differ.
    const float shares[heavyWeightsPerVertex] = {0.4f, 0.3f, 0.2f, 0.1f};
    std::vector<std::vector<aiVertexWeight>> weights(heavyBoneCount);
    for (unsigned r = 0; r < rows; ++r) {
        // Integer division maps row 0 to bone 0 and row 399 to bone 60, so firstBone + 3 stays
        // within bone 63. Row 100 gives 6000 / 399 = 15 and leans on bones 15 to 18; in its column
        // 1 their shares are 0.3, 0.2, 0.1 and 0.4.
        const unsigned firstBone = r * (heavyBoneCount - heavyWeightsPerVertex) / (rows - 1);
        for (unsigned c = 0; c < columns; ++c)
            for (unsigned j = 0; j < heavyWeightsPerVertex; ++j)
                weights[firstBone + j].push_back(aiVertexWeight(r * columns + c, shares[(j + c) % 4]));
    }
    mesh->mNumBones = heavyBoneCount;
    mesh->mBones = new aiBone*[heavyBoneCount];
    for (unsigned b = 0; b < heavyBoneCount; ++b) {
        aiBone* bone = new aiBone;
        bone->mName = boneName(b);
        // The offset matrix takes a mesh-space vertex into the bone's space, so at rest it cancels
        // the bone's global matrix and leaves the cylinder undeformed. For bone 4 it translates by
        // (0, -2, 0).
        bone->mOffsetMatrix = boneRestGlobal(b).Inverse();
        bone->mNumWeights = unsigned(weights[b].size());
        bone->mWeights = new aiVertexWeight[bone->mNumWeights];
        for (unsigned w = 0; w < bone->mNumWeights; ++w) bone->mWeights[w] = weights[b][w];
        mesh->mBones[b] = bone;
    }
    return mesh;
}

aiMaterial* buildMaterial(const char* name, float r, float g, float b) {
    aiMaterial* material = new aiMaterial;
    aiString materialName(name);
    material->AddProperty(&materialName, AI_MATKEY_NAME);
    aiColor4D diffuse(r, g, b, 1);
    material->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    return material;
}

aiNode* buildMeshNode(const char* name, unsigned meshIndex) {
    aiNode* node = new aiNode(name);
    node->mNumMeshes = 1;
    node->mMeshes = new unsigned[1]{meshIndex};
    return node;
}

void attachChildren(aiNode* parent, const std::vector<aiNode*>& children) {
    parent->mNumChildren = unsigned(children.size());
    parent->mChildren = new aiNode*[children.size()];
    for (size_t i = 0; i < children.size(); ++i) {
        parent->mChildren[i] = children[i];
        children[i]->mParent = parent;
    }
}

aiNode* buildHierarchy() {
    std::vector<aiNode*> bones(heavyBoneCount);
    for (unsigned b = 0; b < heavyBoneCount; ++b) {
        bones[b] = new aiNode(boneName(b));
        bones[b]->mTransformation = translation(boneRestOffset(b));
    }
    for (unsigned b = 0; b < heavyBoneCount; ++b) {
        std::vector<aiNode*> children;
        // The second bound trims the last level of the tree: bone 31 gets only child 63, and bones
        // from 32 on get none.
        for (unsigned child = 2 * b + 1; child <= 2 * b + 2 && child < heavyBoneCount; ++child)
            children.push_back(bones[child]);
        if (!children.empty()) attachChildren(bones[b], children);
    }
    aiNode* root = new aiNode("HeavyRoot");
    attachChildren(root, {bones[0], buildMeshNode("heavyBody", 0), buildMeshNode("heavyCloak", 1)});
    return root;
}

// Every bone sways about z, bobs and breathes; keys at ticks 0..29, the last one at
// the duration.
aiAnimation* buildAnimation() {
    aiAnimation* animation = new aiAnimation;
    animation->mName = "heavySway";
    animation->mDuration = heavyKeyCount - 1;
    animation->mTicksPerSecond = 30;
    animation->mNumChannels = heavyBoneCount;
    animation->mChannels = new aiNodeAnim*[heavyBoneCount];
    for (unsigned b = 0; b < heavyBoneCount; ++b) {
        aiNodeAnim* channel = new aiNodeAnim;
        channel->mNodeName = boneName(b);
        channel->mNumPositionKeys = channel->mNumRotationKeys = channel->mNumScalingKeys = heavyKeyCount;
        channel->mPositionKeys = new aiVectorKey[heavyKeyCount];
        channel->mRotationKeys = new aiQuatKey[heavyKeyCount];
        channel->mScalingKeys = new aiVectorKey[heavyKeyCount];
        for (unsigned k = 0; k < heavyKeyCount; ++k) {
            const double time = k;
            const float phase = 0.3f * float(k) + 0.7f * float(b);
            // Position keys replace the node's translation rather than add to it, so the rest
            // offset has to be part of each key.
            channel->mPositionKeys[k] = aiVectorKey(time, boneRestOffset(b) + aiVector3D(0, 0.1f * std::sin(phase), 0));
            channel->mRotationKeys[k] = aiQuatKey(time, aiQuaternion(aiVector3D(0, 0, 1), 0.25f * std::sin(phase)));
            const float breath = 1.0f + 0.02f * std::sin(phase);
            channel->mScalingKeys[k] = aiVectorKey(time, aiVector3D(breath, breath, breath));
        }
        animation->mChannels[b] = channel;
    }
    return animation;
}

}  // namespace

aiScene* buildHeavyScene() {
    aiScene* scene = new aiScene;
    scene->mRootNode = buildHierarchy();
    scene->mNumMeshes = 2;
    // The order here must match the indices given to buildMeshNode; the last argument picks the
    // material from the array below.
    scene->mMeshes = new aiMesh*[2]{buildCylinder("heavyBody", -4.0f, 3.0f, 0),
                                    buildCylinder("heavyCloak", 4.0f, 2.5f, 1)};
    scene->mNumMaterials = 2;
    scene->mMaterials = new aiMaterial*[2]{buildMaterial("heavyBodyMaterial", 0.8f, 0.5f, 0.3f),
                                           buildMaterial("heavyCloakMaterial", 0.2f, 0.4f, 0.9f)};
    scene->mNumAnimations = 1;
    scene->mAnimations = new aiAnimation*[1]{buildAnimation()};
    return scene;
}
