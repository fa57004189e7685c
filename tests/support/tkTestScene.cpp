/*
 * Turns plain descriptions of meshes, materials, nodes and animations into an aiScene, exports it
 * through Assimp, and manages the temporary folder that models and images are written to. build()
 * makes the node tree and then the mesh, material and animation arrays, one helper call per
 * element. Everything hung on the scene is allocated with new or new[], because Assimp's own
 * destructors free it together with the aiScene.
 */
#include "tkTestScene.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <assimp/Exporter.hpp>
#include <assimp/material.h>

namespace {

// The receiving Assimp struct owns the copy and frees it with delete[]. An empty vector gives
// null, which is how Assimp marks an array as absent.
template <class T>
T* copyArray(const std::vector<T>& values) {
    if (values.empty()) return nullptr;
    T* out = new T[values.size()];
    for (size_t i = 0; i < values.size(); ++i) out[i] = values[i];
    return out;
}

// Collects one flag per kind of face: a mesh with a triangle and a quad gets TRIANGLE | POLYGON. A
// face without indices also counts as a polygon.
unsigned primitiveTypesOf(const tkTestMesh& m) {
    unsigned types = 0;
    for (const auto& f : m.faces) {
        if (f.size() == 1) types |= aiPrimitiveType_POINT;
        else if (f.size() == 2) types |= aiPrimitiveType_LINE;
        else if (f.size() == 3) types |= aiPrimitiveType_TRIANGLE;
        else types |= aiPrimitiveType_POLYGON;
    }
    return types;
}

// Assimp keeps a single count, mNumVertices, for the per-vertex arrays, so normals, texture
// coordinates and colours must each be empty or as long as vertices.
aiMesh* buildMesh(const tkTestMesh& m) {
    aiMesh* out = new aiMesh;
    out->mName = aiString(m.name);
    out->mPrimitiveTypes = primitiveTypesOf(m);
    out->mNumVertices = static_cast<unsigned>(m.vertices.size());
    out->mVertices = copyArray(m.vertices);
    out->mNormals = copyArray(m.normals);
    out->mTextureCoords[0] = copyArray(m.texCoords);
    out->mTextureCoords[1] = copyArray(m.texCoords1);
    // Two components, u and v, are in use although each coordinate is stored as a 3D vector.
    out->mNumUVComponents[0] = m.texCoords.empty() ? 0 : 2;
    out->mNumUVComponents[1] = m.texCoords1.empty() ? 0 : 2;
    out->mColors[0] = copyArray(m.colors);
    out->mColors[1] = copyArray(m.colors1);
    out->mMaterialIndex = m.material;

    out->mNumFaces = static_cast<unsigned>(m.faces.size());
    if (!m.faces.empty()) out->mFaces = new aiFace[m.faces.size()];
    for (size_t f = 0; f < m.faces.size(); ++f) {
        out->mFaces[f].mNumIndices = static_cast<unsigned>(m.faces[f].size());
        out->mFaces[f].mIndices = copyArray(m.faces[f]);
    }

    out->mNumBones = static_cast<unsigned>(m.bones.size());
    if (!m.bones.empty()) out->mBones = new aiBone*[m.bones.size()];
    for (size_t b = 0; b < m.bones.size(); ++b) {
        aiBone* bone = new aiBone;
        bone->mName = aiString(m.bones[b].name);
        bone->mOffsetMatrix = m.bones[b].offset;
        bone->mNumWeights = static_cast<unsigned>(m.bones[b].weights.size());
        bone->mWeights = copyArray(m.bones[b].weights);
        out->mBones[b] = bone;
    }
    return out;
}

// An optional value is added only when it is set, so an unset one leaves no key at all in the
// material, which a reader can tell apart from a key that holds zero.
aiMaterial* buildMaterial(const tkTestMaterial& m) {
    aiMaterial* out = new aiMaterial;
    const aiString name(m.name);
    out->AddProperty(&name, AI_MATKEY_NAME);
    if (m.diffuseTexture) {
        const aiString path(*m.diffuseTexture);
        out->AddProperty(&path, AI_MATKEY_TEXTURE_DIFFUSE(0));
    }
    if (m.diffuse) out->AddProperty(&*m.diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    if (m.specular) out->AddProperty(&*m.specular, 1, AI_MATKEY_COLOR_SPECULAR);
    if (m.ambient) out->AddProperty(&*m.ambient, 1, AI_MATKEY_COLOR_AMBIENT);
    if (m.emissive) out->AddProperty(&*m.emissive, 1, AI_MATKEY_COLOR_EMISSIVE);
    if (m.shininess) out->AddProperty(&*m.shininess, 1, AI_MATKEY_SHININESS);
    if (m.blend) out->AddProperty(&*m.blend, 1, AI_MATKEY_BLEND_FUNC);
    if (m.twoSided) out->AddProperty(&*m.twoSided, 1, AI_MATKEY_TWOSIDED);
    // Raw bytes go in unconverted, so key, type and length can be combined freely. A string stored
    // this way needs the layout that tkTestStoredString makes.
    for (const tkTestRawProperty& p : m.rawProperties)
        out->AddBinaryProperty(p.bytes.data(), static_cast<unsigned>(p.bytes.size()), p.key.c_str(), p.semantic,
                               p.index, p.type);
    return out;
}

// Recurses depth first. The mesh numbers are indices into the scene's mesh array, not into
// anything held by the node.
aiNode* buildNode(const tkTestNode& n) {
    aiNode* out = new aiNode(n.name);
    out->mTransformation = n.transform;
    out->mNumMeshes = static_cast<unsigned>(n.meshes.size());
    out->mMeshes = copyArray(n.meshes);
    if (!n.children.empty()) {
        std::vector<aiNode*> children;
        for (const auto& c : n.children) children.push_back(buildNode(c));
        // addChildren copies the pointers and sets each child's mParent, so the local vector may
        // go away afterwards.
        out->addChildren(static_cast<unsigned>(children.size()), children.data());
    }
    return out;
}

aiAnimation* buildAnimation(const tkTestAnimation& a) {
    aiAnimation* out = new aiAnimation;
    out->mName = aiString(a.name);
    out->mDuration = a.duration;
    out->mTicksPerSecond = a.ticksPerSecond;
    out->mNumChannels = static_cast<unsigned>(a.channels.size());
    if (!a.channels.empty()) out->mChannels = new aiNodeAnim*[a.channels.size()];
    for (size_t c = 0; c < a.channels.size(); ++c) {
        const tkTestChannel& in = a.channels[c];
        aiNodeAnim* ch = new aiNodeAnim;
        ch->mNodeName = aiString(in.node);
        ch->mNumPositionKeys = static_cast<unsigned>(in.positions.size());
        ch->mPositionKeys = copyArray(in.positions);
        ch->mNumRotationKeys = static_cast<unsigned>(in.rotations.size());
        ch->mRotationKeys = copyArray(in.rotations);
        ch->mNumScalingKeys = static_cast<unsigned>(in.scalings.size());
        ch->mScalingKeys = copyArray(in.scalings);
        out->mChannels[c] = ch;
    }
    return out;
}

}  // namespace

// The length is a separate argument so that it can disagree with the text. The closing zero byte
// is written in either case.
std::string tkTestStoredString(uint32_t storedLength, const std::string& text) {
    return tkTestBytes(storedLength, 1) + text + '\0';
}

// Stores the true length, without the zero byte: "bend" is stored with length 4.
std::string tkTestStoredString(const std::string& text) {
    return tkTestStoredString(static_cast<uint32_t>(text.size()), text);
}

// Corners run anticlockwise from (x0, y0), and the two triangles share the diagonal from corner 0
// to corner 2. With x0 and y0 at 0 and size 2, corner 2 is (2, 2, 0).
tkTestMesh tkTestMesh::quad(const std::string& name, float x0, float y0, float size) {
    tkTestMesh m;
    m.name = name;
    m.vertices = {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
    m.normals.assign(4, aiVector3D(0, 0, 1));
    m.texCoords = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.faces = {{0, 1, 2}, {0, 2, 3}};
    return m;
}

tkTestMesh tkTestMesh::box(const std::string& name, aiVector3D min, aiVector3D max) {
    tkTestMesh m;
    m.name = name;
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
    // 101) is max.x, min.y, max.z; the face list below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back({i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z});
    // Two triangles per side, wound outwards.
    m.faces = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
               {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    return m;
}

// aiMatrix4x4 starts as the identity and keeps the translation in its fourth column.
aiMatrix4x4 tkTestNode::translation(float x, float y, float z) {
    aiMatrix4x4 m;
    m.a4 = x;
    m.b4 = y;
    m.c4 = z;
    return m;
}

std::unique_ptr<aiScene> tkTestScene::build() const {
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = buildNode(root);

    scene->mNumMeshes = static_cast<unsigned>(meshes.size());
    if (!meshes.empty()) scene->mMeshes = new aiMesh*[meshes.size()];
    for (size_t i = 0; i < meshes.size(); ++i) scene->mMeshes[i] = buildMesh(meshes[i]);

    scene->mNumMaterials = static_cast<unsigned>(materials.size());
    if (!materials.empty()) scene->mMaterials = new aiMaterial*[materials.size()];
    for (size_t i = 0; i < materials.size(); ++i) scene->mMaterials[i] = buildMaterial(materials[i]);

    scene->mNumAnimations = static_cast<unsigned>(animations.size());
    if (!animations.empty()) scene->mAnimations = new aiAnimation*[animations.size()];
    for (size_t i = 0; i < animations.size(); ++i) scene->mAnimations[i] = buildAnimation(animations[i]);
    return scene;
}

// The format id decides what is written, whatever extension the path has. A failed export is
// reported as false.
bool tkTestScene::write(const std::string& path) const {
    const std::unique_ptr<aiScene> scene = build();
    Assimp::Exporter exporter;
    return exporter.Export(scene.get(), "assbin", path) == AI_SUCCESS;
}

// Remembers the current directory, then makes a unique root holding data and a/b/c and moves into
// a/b/c. From there ../../../data leads to the data folder.
tkTestDataFolder::tkTestDataFolder() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer)) previousWorkingFolder_ = buffer;
    char pattern[] = "/tmp/tkTestData-XXXXXX";
    const char* made = mkdtemp(pattern);
    root_ = made ? made : "/tmp/tkTestData-failed";
    data_ = root_ + "/data/";
    const std::string work = root_ + "/a/b/c";
    std::filesystem::create_directories(data_);
    std::filesystem::create_directories(work);
    // With root_ empty, the destructor has nothing to remove.
    if (chdir(work.c_str()) != 0) root_.clear();
}

// Moves back before deleting, so that the process does not sit in a removed directory; if that
// move fails, the folder is left in place. Removal errors go into an error_code because a
// destructor must not throw.
tkTestDataFolder::~tkTestDataFolder() {
    if (!previousWorkingFolder_.empty() && chdir(previousWorkingFolder_.c_str()) != 0) return;
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

// Creates missing parent folders too, so path("maps/skin.bmp") can be opened for writing straight
// away.
std::string tkTestDataFolder::path(const std::string& relative) const {
    const std::string full = data_ + relative;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    return full;
}

void tkTestDataFolder::writeFile(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(path(relative), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes an uncompressed 24-bit BMP: a 14-byte file header, a 40-byte info header, then the pixel
// rows.
void tkTestDataFolder::writeImage(const std::string& relative, int width, int height) const {
    // BMP rows are padded to a multiple of 4 bytes: width 3 needs 9 bytes and takes 12, while
    // width 8 needs exactly 24.
    const int rowBytes = (width * 3 + 3) & ~3;
    const int pixelBytes = rowBytes * height;
    std::string bmp;
    // BMP fields are little-endian, so the low byte goes first; put32 sends its low half first for
    // the same reason.
    auto put16 = [&](int v) { bmp += char(v & 0xff); bmp += char((v >> 8) & 0xff); };
    auto put32 = [&](int v) { put16(v & 0xffff); put16((v >> 16) & 0xffff); };
    bmp += "BM";
    // Total file size: an 8 by 8 image has 192 pixel bytes and makes 246.
    put32(54 + pixelBytes);
    put32(0);
    put32(54);
    put32(40);  // BITMAPINFOHEADER
    put32(width);
    put32(height);
    put16(1);
    put16(24);
    put32(0);
    put32(pixelBytes);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // A positive height means the rows are stored bottom up, so y 0 is the lowest row of the
    // picture.
    for (int y = 0; y < height; ++y) {
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < width; ++x) {
            // Pixel bytes are in the order blue, green, red. Blue grows to the right and green
            // upwards, each from 0 to 255, over a constant red; at width 8, x 3 gives 109. A width
            // or height of 1 divides by 1 instead of 0.
            row[size_t(x * 3 + 0)] = char(x * 255 / (width > 1 ? width - 1 : 1));
            row[size_t(x * 3 + 1)] = char(y * 255 / (height > 1 ? height - 1 : 1));
            row[size_t(x * 3 + 2)] = char(0x80);
        }
        bmp += row;
    }
    writeFile(relative, bmp);
}

tkTestScene tkTestTwoBoneQuadScene(const std::string& diffuseTexture) {
    tkTestScene s;
    tkTestMesh m = tkTestMesh::quad("skin");
    // The weights of each vertex add up to 1: vertex 0 is split evenly, vertex 1 follows upper,
    // vertex 2 takes 0.25 and 0.75, and vertex 3 follows lower.
    m.bones.push_back({"upper", aiMatrix4x4(), {{0, 0.5f}, {1, 1}, {2, 0.25f}}});
    m.bones.push_back({"lower", aiMatrix4x4(), {{0, 0.5f}, {2, 0.75f}, {3, 1}}});
    s.meshes.push_back(m);
    s.materials.resize(1);
    s.materials[0].diffuseTexture = diffuseTexture;
    s.root.meshes = {0};
    // Node names repeat the bone names, which is how Assimp links the two. Lower sits 1 above
    // upper, so 2 above the root.
    tkTestNode upper{"upper", tkTestNode::translation(0, 1, 0), {}, {}};
    upper.children.push_back({"lower", tkTestNode::translation(0, 1, 0), {}, {}});
    // push_back stores a copy, so lower has to be attached to upper before this.
    s.root.children.push_back(upper);
    return s;
}
