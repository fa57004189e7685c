// The viewer's own model, imported by Assimp exactly as the viewer asks for it: one
// textured, skinned cube with one animation, centred on its origin.
#include <gtest/gtest.h>

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kDataFolder = std::string(TK_SOURCE_DIR) + "/data/";
// The viewer's optimised import and its property.
constexpr unsigned kViewerImportFlags = 0xF79ECB;
constexpr int kRemovePointsAndLines = 3;

class ModelFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        aiPropertyStore* properties = aiCreatePropertyStore();
        aiSetImportPropertyInteger(properties, "PP_SBP_REMOVE", kRemovePointsAndLines);
        scene = aiImportFileExWithProperties((kDataFolder + "kelbCube.dae").c_str(), kViewerImportFlags,
                                             nullptr, properties);
        aiReleasePropertyStore(properties);
    }
    static void TearDownTestSuite() {
        aiReleaseImport(scene);
        scene = nullptr;
    }
    void SetUp() override { ASSERT_NE(scene, nullptr) << aiGetErrorString(); }

    static const aiMesh* cube() { return scene->mMeshes[0]; }

    static const aiScene* scene;
};
const aiScene* ModelFileTest::scene = nullptr;

void widenBounds(const aiScene* scene, const aiNode* node, aiMatrix4x4 transform, aiVector3D& min,
                 aiVector3D& max) {
    transform = transform * node->mTransformation;
    for (unsigned m = 0; m < node->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[m]];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            aiVector3D p = transform * mesh->mVertices[v];
            min.x = std::min(min.x, p.x), min.y = std::min(min.y, p.y), min.z = std::min(min.z, p.z);
            max.x = std::max(max.x, p.x), max.y = std::max(max.y, p.y), max.z = std::max(max.z, p.z);
        }
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c) widenBounds(scene, node->mChildren[c], transform, min, max);
}

// The angle in degrees between two rotations.
float degreesBetween(const aiQuaternion& a, const aiQuaternion& b) {
    float dot = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
    return 2.f * std::acos(std::min(dot, 1.f)) * 180.f / float(M_PI);
}

TEST_F(ModelFileTest, IsOneCubeMeshOfTrianglesWithNormalsAndTextureCoordinates) {
    ASSERT_EQ(scene->mNumMeshes, 1u);
    const aiMesh* mesh = cube();
    EXPECT_EQ(mesh->mNumFaces, 12u);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) EXPECT_EQ(mesh->mFaces[f].mNumIndices, 3u) << "face " << f;
    ASSERT_TRUE(mesh->HasNormals());
    ASSERT_TRUE(mesh->HasTextureCoords(0));
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& p = mesh->mVertices[v];
        EXPECT_FLOAT_EQ(std::fabs(p.x), 1.f);
        EXPECT_FLOAT_EQ(std::fabs(p.y), 1.f);
        EXPECT_FLOAT_EQ(std::fabs(p.z), 1.f);
    }
}

// Every one of the six sides carries the whole image: its corners have the four
// texture corners, and its normal points straight out of it.
TEST_F(ModelFileTest, EverySideHasItsOwnOutwardNormalAndTheWholeImage) {
    const aiVector3D sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const aiMesh* mesh = cube();
    for (const aiVector3D& side : sides) {
        std::vector<unsigned> corners;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v)
            if ((mesh->mNormals[v] - side).Length() < 1e-5f) corners.push_back(v);
        ASSERT_EQ(corners.size(), 4u) << "side " << side.x << " " << side.y << " " << side.z;
        bool seen[2][2] = {};
        for (unsigned v : corners) {
            EXPECT_FLOAT_EQ(mesh->mVertices[v] * side, 1.f) << "a corner off its side";
            const aiVector3D& uv = mesh->mTextureCoords[0][v];
            ASSERT_TRUE((uv.x == 0 || uv.x == 1) && (uv.y == 0 || uv.y == 1)) << uv.x << " " << uv.y;
            seen[int(uv.x)][int(uv.y)] = true;
        }
        EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]);
    }
}

TEST_F(ModelFileTest, EveryVertexIsWeightedToBothJointsWithWeightsSummingToOne) {
    const aiMesh* mesh = cube();
    ASSERT_GE(mesh->mNumBones, 2u);
    std::vector<float> sum(mesh->mNumVertices, 0.f);
    std::vector<unsigned> bonesPerVertex(mesh->mNumVertices, 0);
    for (unsigned b = 0; b < mesh->mNumBones; ++b) {
        const aiBone* bone = mesh->mBones[b];
        EXPECT_NE(scene->mRootNode->FindNode(bone->mName), nullptr) << bone->mName.C_Str() << " has no node";
        for (unsigned w = 0; w < bone->mNumWeights; ++w) {
            sum[bone->mWeights[w].mVertexId] += bone->mWeights[w].mWeight;
            if (bone->mWeights[w].mWeight > 0) ++bonesPerVertex[bone->mWeights[w].mVertexId];
        }
    }
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        EXPECT_NEAR(sum[v], 1.f, 1e-6f) << "vertex " << v;
        EXPECT_GE(bonesPerVertex[v], 2u) << "vertex " << v;
    }
}

// Keys at 0 and at the end: after the end the last pose holds instead of drifting.
TEST_F(ModelFileTest, HasOneAnimationTurningEveryJointWithKeysAtTheStartAndTheEnd) {
    ASSERT_EQ(scene->mNumAnimations, 1u);
    const aiAnimation* animation = scene->mAnimations[0];
    ASSERT_GT(animation->mDuration, 0);
    const aiMesh* mesh = cube();
    for (unsigned b = 0; b < mesh->mNumBones; ++b) {
        const aiNodeAnim* channel = nullptr;
        for (unsigned c = 0; c < animation->mNumChannels; ++c)
            if (animation->mChannels[c]->mNodeName == mesh->mBones[b]->mName) channel = animation->mChannels[c];
        ASSERT_NE(channel, nullptr) << "no channel moves " << mesh->mBones[b]->mName.C_Str();
        ASSERT_GE(channel->mNumRotationKeys, 2u);
        const aiQuatKey& first = channel->mRotationKeys[0];
        const aiQuatKey& last = channel->mRotationKeys[channel->mNumRotationKeys - 1];
        EXPECT_EQ(first.mTime, 0);
        EXPECT_EQ(last.mTime, animation->mDuration);
        EXPECT_GT(degreesBetween(first.mValue, last.mValue), 20.f) << "a turn too small to see";
        for (unsigned k = 0; k < channel->mNumPositionKeys; ++k)
            EXPECT_LE(channel->mPositionKeys[k].mTime, animation->mDuration);
        EXPECT_EQ(channel->mPositionKeys[0].mTime, 0);
    }
}

TEST_F(ModelFileTest, DiffuseTextureIsAPngInTheDataFolderNamedRelatively) {
    const aiMaterial* material = scene->mMaterials[cube()->mMaterialIndex];
    aiString path;
    ASSERT_EQ(aiGetMaterialTexture(material, aiTextureType_DIFFUSE, 0, &path, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr),
              aiReturn_SUCCESS);
    const std::string name = path.C_Str();
    EXPECT_EQ(name, "kelbCube.png");

    std::ifstream image(kDataFolder + name, std::ios::binary);
    ASSERT_TRUE(image) << "missing " << kDataFolder + name;
    char signature[8] = {};
    image.read(signature, 8);
    EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);
}

// Centred bounds put the model at the window centre; equal sides make it a cube.
TEST_F(ModelFileTest, BoundsAreACubeCentredOnTheOrigin) {
    aiVector3D min(1e10f), max(-1e10f);
    widenBounds(scene, scene->mRootNode, aiMatrix4x4(), min, max);
    EXPECT_FLOAT_EQ(min.x + max.x, 0.f);
    EXPECT_FLOAT_EQ(min.y + max.y, 0.f);
    EXPECT_FLOAT_EQ(min.z + max.z, 0.f);
    EXPECT_FLOAT_EQ(max.x - min.x, 2.f);
    EXPECT_FLOAT_EQ(max.y - min.y, 2.f);
    EXPECT_FLOAT_EQ(max.z - min.z, 2.f);
}

}  // namespace
