// The viewer's own model, imported by Assimp exactly as the viewer asks for it: one
// textured, skinned cube turned 45 degrees about the vertical axis, centred on its
// origin, with one animation that turns it about that axis.
#include <gtest/gtest.h>

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "animationClock.h"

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
double degreesBetween(const aiQuaternion& a, const aiQuaternion& b) {
    const double dot = std::fabs(double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
    return 2 * std::acos(std::min(dot, 1.0)) * 180 / M_PI;
}

TEST_F(ModelFileTest, IsOneCubeMeshOfTrianglesWithNormalsAndTextureCoordinates) {
    ASSERT_EQ(scene->mNumMeshes, 1u);
    const aiMesh* mesh = cube();
    EXPECT_EQ(mesh->mNumFaces, 12u);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) EXPECT_EQ(mesh->mFaces[f].mNumIndices, 3u) << "face " << f;
    ASSERT_TRUE(mesh->HasNormals());
    ASSERT_TRUE(mesh->HasTextureCoords(0));
    // Every corner is 1 above or below the centre and sqrt(2) out along x or z: a
    // 2-unit cube turned 45 degrees about y.
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& p = mesh->mVertices[v];
        EXPECT_FLOAT_EQ(std::fabs(p.y), 1.f) << "vertex " << v;
        EXPECT_FLOAT_EQ(std::fabs(p.x) + std::fabs(p.z), std::sqrt(2.f)) << "vertex " << v;
        EXPECT_EQ(p.x * p.z, 0.f) << "vertex " << v;
    }
}

// Every one of the six sides carries the whole image: its corners have the four
// texture corners, and its normal points straight out of it.
TEST_F(ModelFileTest, EverySideHasItsOwnOutwardNormalAndTheWholeImage) {
    const float d = std::sqrt(0.5f);
    const aiVector3D sides[] = {{d, 0, d}, {-d, 0, d}, {d, 0, -d}, {-d, 0, -d}, {0, 1, 0}, {0, -1, 0}};
    const aiMesh* mesh = cube();
    for (const aiVector3D& side : sides) {
        std::vector<unsigned> corners;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v)
            if ((mesh->mNormals[v] - side).Length() < 1e-5f) corners.push_back(v);
        ASSERT_EQ(corners.size(), 4u) << "side " << side.x << " " << side.y << " " << side.z;
        bool seen[2][2] = {};
        for (unsigned v : corners) {
            EXPECT_NEAR(mesh->mVertices[v] * side, 1.f, 1e-6f) << "a corner off its side";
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

bool allRotationsEqual(const aiNodeAnim* channel) {
    for (unsigned k = 1; k < channel->mNumRotationKeys; ++k)
        if (!(channel->mRotationKeys[k].mValue == channel->mRotationKeys[0].mValue)) return false;
    return true;
}

bool allPositionsEqual(const aiNodeAnim* channel) {
    for (unsigned k = 1; k < channel->mNumPositionKeys; ++k)
        if (!(channel->mPositionKeys[k].mValue == channel->mPositionKeys[0].mValue)) return false;
    return true;
}

// The viewer hands the animation its clock in seconds, 0 to 48, so it evaluates up to
// 48 times the duration; past its last key a channel goes on from that key towards its
// first, at the speed of that last span. So the one joint that turns has its two keys
// at 0 and a moment later, far enough apart for the rotation's interpolation to go on
// along their great circle, and the animation's duration (set by the latest key of
// all channels) is much longer. Every other joint holds, and no position changes, so
// nothing runs away however far past the end the clock goes.
TEST_F(ModelFileTest, OneJointTurnsAboutTheVerticalAxisWithBothItsKeysAtTheStart) {
    ASSERT_EQ(scene->mNumAnimations, 1u);
    const aiAnimation* animation = scene->mAnimations[0];
    const double duration = animation->mDuration;
    ASSERT_GT(duration, 0);
    ASSERT_GE(animation->mNumChannels, 1u);
    const aiNodeAnim* turning = nullptr;
    for (unsigned c = 0; c < animation->mNumChannels; ++c) {
        const aiNodeAnim* channel = animation->mChannels[c];
        EXPECT_TRUE(allPositionsEqual(channel)) << channel->mNodeName.C_Str() << " moves";
        if (allRotationsEqual(channel)) continue;
        EXPECT_EQ(turning, nullptr) << "a second joint turns: " << channel->mNodeName.C_Str();
        turning = channel;
    }
    ASSERT_NE(turning, nullptr) << "nothing turns";
    ASSERT_EQ(turning->mNumRotationKeys, 2u);
    const aiQuatKey& first = turning->mRotationKeys[0];
    const aiQuatKey& last = turning->mRotationKeys[1];
    EXPECT_EQ(first.mTime, 0);
    EXPECT_LE(last.mTime, duration / 100);
    for (const aiQuatKey& key : {first, last}) {
        EXPECT_NEAR(key.mValue.x, 0, 1e-6) << "not about the vertical axis";
        EXPECT_NEAR(key.mValue.z, 0, 1e-6) << "not about the vertical axis";
    }
    const double degrees = degreesBetween(first.mValue, last.mValue);
    EXPECT_GT(degrees, 2) << "too close to interpolate along a circle";

    // Past the last key the turn goes on by `degrees` every (duration - last) ticks,
    // and the clock gives `duration` ticks a second.
    const double lastSpan = duration - last.mTime;
    const double degreesPerSecond = degrees * duration / lastSpan;
    EXPECT_NEAR(360 / degreesPerSecond, 24, 0.01) << "one revolution every 24 s";
    const double degreesByTheWrap = degrees * (kAnimationClockWrapSeconds * duration - last.mTime) / lastSpan;
    EXPECT_NEAR(degreesByTheWrap, 720, 0.01) << "back at the pose of the last key when the clock wraps";
}

// Drawing may place a mesh by its node's transform as well as by its bones: the
// cube's node and all above it are the identity, so it looks the same either way.
TEST_F(ModelFileTest, TheCubesNodeIsAtTheIdentity) {
    const aiNode* holder = nullptr;
    std::vector<const aiNode*> pending = {scene->mRootNode};
    while (!pending.empty() && !holder) {
        const aiNode* node = pending.back();
        pending.pop_back();
        if (node->mNumMeshes > 0) holder = node;
        for (unsigned c = 0; c < node->mNumChildren; ++c) pending.push_back(node->mChildren[c]);
    }
    ASSERT_NE(holder, nullptr);
    for (const aiNode* node = holder; node; node = node->mParent)
        EXPECT_TRUE(node->mTransformation.IsIdentity()) << node->mName.C_Str();
}

uint32_t bigEndian32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// A face is drawn about 500 pixels wide: 512 texels give about one texel a pixel. The
// viewer's texture coordinates span the texture's power-of-two storage, so the image
// must fill it.
TEST_F(ModelFileTest, DiffuseTextureIsA512By512PngInTheDataFolderNamedRelatively) {
    const aiMaterial* material = scene->mMaterials[cube()->mMaterialIndex];
    aiString path;
    ASSERT_EQ(aiGetMaterialTexture(material, aiTextureType_DIFFUSE, 0, &path, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr),
              aiReturn_SUCCESS);
    const std::string name = path.C_Str();
    EXPECT_EQ(name, "kelbCube.png");

    std::ifstream image(kDataFolder + name, std::ios::binary);
    ASSERT_TRUE(image) << "missing " << kDataFolder + name;
    unsigned char start[24] = {};  // the signature, then the header chunk's length, type, width, height
    image.read(reinterpret_cast<char*>(start), sizeof start);
    EXPECT_EQ(std::memcmp(start, "\x89PNG\r\n\x1a\n", 8), 0);
    ASSERT_EQ(std::memcmp(start + 12, "IHDR", 4), 0);
    EXPECT_EQ(bigEndian32(start + 16), 512u);
    EXPECT_EQ(bigEndian32(start + 20), 512u);
}

// Centred bounds put the model at the window centre. Turned 45 degrees, the cube is
// 2 sqrt(2) wide and deep, so the fit to half the window width draws it small enough
// to turn inside the window.
TEST_F(ModelFileTest, BoundsAreTheTurnedCubeCentredOnTheOrigin) {
    aiVector3D min(1e10f), max(-1e10f);
    widenBounds(scene, scene->mRootNode, aiMatrix4x4(), min, max);
    EXPECT_FLOAT_EQ(min.x + max.x, 0.f);
    EXPECT_FLOAT_EQ(min.y + max.y, 0.f);
    EXPECT_FLOAT_EQ(min.z + max.z, 0.f);
    EXPECT_FLOAT_EQ(max.x - min.x, 2 * std::sqrt(2.f));
    EXPECT_FLOAT_EQ(max.y - min.y, 2.f);
    EXPECT_FLOAT_EQ(max.z - min.z, 2 * std::sqrt(2.f));
}

}  // namespace
