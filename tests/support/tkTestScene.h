#pragma once
// Builds Assimp scenes in test code and writes them as model files, so tests control
// nodes, bones, weights, key lists and materials exactly.
//
// Typical use:
//     tkTestScene s;
//     s.meshes.push_back(tkTestMesh::quad("plane"));
//     s.materials.push_back({});
//     s.root.meshes = {0};
//     ASSERT_TRUE(s.write(folder.path("plane.assbin")));
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <assimp/anim.h>
#include <assimp/color4.h>
#include <assimp/material.h>
#include <assimp/matrix4x4.h>
#include <assimp/mesh.h>
#include <assimp/scene.h>
#include <assimp/vector3.h>

struct tkTestBone {
    std::string name;  // the node that moves it
    aiMatrix4x4 offset;
    std::vector<aiVertexWeight> weights;
};

// Empty per-vertex lists mean "absent": no array is created for them.
struct tkTestMesh {
    std::string name;
    std::vector<aiVector3D> vertices;
    std::vector<aiVector3D> normals;
    std::vector<aiVector3D> texCoords;   // set 0
    std::vector<aiVector3D> texCoords1;  // set 1
    std::vector<aiColor4D> colors;       // set 0
    std::vector<aiColor4D> colors1;      // set 1
    std::vector<std::vector<unsigned>> faces;
    unsigned material = 0;
    std::vector<tkTestBone> bones;

    // A unit square in the z = 0 plane from (x0, y0) to (x0 + size, y0 + size), two
    // triangles, normals +z, texture coordinates 0..1.
    static tkTestMesh quad(const std::string& name, float x0 = 0, float y0 = 0, float size = 1);
    // An axis-aligned box from `min` to `max`: 8 corners, 12 triangles, no normals.
    static tkTestMesh box(const std::string& name, aiVector3D min, aiVector3D max);
};

struct tkTestNode {
    std::string name;
    aiMatrix4x4 transform;  // identity unless set
    std::vector<unsigned> meshes;
    std::vector<tkTestNode> children;

    static aiMatrix4x4 translation(float x, float y, float z);
};

struct tkTestChannel {
    std::string node;
    std::vector<aiVectorKey> positions;
    std::vector<aiQuatKey> rotations;
    std::vector<aiVectorKey> scalings;
};

struct tkTestAnimation {
    std::string name;
    double duration = 0;
    double ticksPerSecond = 25;
    std::vector<tkTestChannel> channels;
};

// A material property written byte for byte, as any file can hold it; added after the
// values above, so it replaces one of the same key, semantic and index.
struct tkTestRawProperty {
    std::string key;
    unsigned semantic;  // the texture type for texture keys, 0 otherwise
    aiPropertyTypeInfo type;
    std::string bytes;
    unsigned index = 0;
};

// `count` copies of the bytes of `value`.
template <class T>
std::string tkTestBytes(T value, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    return bytes;
}

// A string as Assimp stores it in a material: a 32-bit length, the text, a NUL. A
// hostile file's length need not agree with its text.
std::string tkTestStoredString(uint32_t storedLength, const std::string& text);
std::string tkTestStoredString(const std::string& text);

// Unset values are left out of the material.
struct tkTestMaterial {
    std::string name = "material";
    std::optional<std::string> diffuseTexture;
    std::optional<aiColor4D> diffuse, specular, ambient, emissive;
    std::optional<float> shininess;
    std::optional<int> blend;
    std::optional<int> twoSided;
    std::vector<tkTestRawProperty> rawProperties;
};

struct tkTestScene {
    std::vector<tkTestMesh> meshes;
    std::vector<tkTestMaterial> materials;
    tkTestNode root{"root", {}, {}, {}};
    std::vector<tkTestAnimation> animations;

    // The scene as Assimp's structures, owned by the caller (aiReleaseImport or
    // delete release it). No post-processing is applied.
    std::unique_ptr<aiScene> build() const;
    // Writes the scene in Assimp's lossless binary format; false on failure.
    bool write(const std::string& path) const;
};

// A textured unit square weighted to two bones, "upper" and its child "lower", each
// one unit above its parent; no animations yet, for the caller to add.
tkTestScene tkTestTwoBoneQuadScene(const std::string& diffuseTexture);

// A throw-away data folder: makes a fresh working folder three levels below a temp
// root, so the toolkit's "../../../data/" resolves to <root>/data. Restores the
// previous working folder and deletes everything on destruction.
class tkTestDataFolder {
public:
    tkTestDataFolder();
    ~tkTestDataFolder();
    tkTestDataFolder(const tkTestDataFolder&) = delete;
    tkTestDataFolder& operator=(const tkTestDataFolder&) = delete;

    // Absolute path of `relative` inside the data folder; its parent folders exist.
    std::string path(const std::string& relative) const;
    // Writes `bytes` to the data-folder file `relative`.
    void writeFile(const std::string& relative, const std::string& bytes) const;
    // Writes a small uncompressed 24-bit BMP of the given size.
    void writeImage(const std::string& relative, int width, int height) const;

private:
    std::string root_;
    std::string data_;
    std::string previousWorkingFolder_;
};
