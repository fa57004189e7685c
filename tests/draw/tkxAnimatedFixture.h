#pragma once
// The animated scene loaded, with helpers to read a record's arrays and buffers.
#include <vector>

#include "tkxDrawFixture.h"

class tkxAnimatedTest : public tkxDrawTest {
protected:
    void SetUp() override;

    static std::vector<tkVec3f> asTk(const std::vector<aiVector3D>& values);
    static std::vector<tkVec3f> asTk(const aiVector3D* values, unsigned count);
    std::vector<float> vertexBuffer(const tkxAssimpMeshHelper& record);
    std::vector<float> normalBuffer(const tkxAssimpMeshHelper& record);
    // Overwrites a whole array buffer with `value` in every float.
    void fillBuffer(GLuint buffer, size_t floatCount, float value);

    // The load-time conversions, taken before any request refreshed them.
    std::vector<tkMesh> loadTimeMeshes;
};

// Hides a record's source normals for the lifetime of the object, so the paths for
// a mesh without normals can be run on an import (which always makes normals).
class tkxHiddenNormals {
public:
    explicit tkxHiddenNormals(aiMesh* mesh) : mesh_(mesh), normals_(mesh->mNormals) { mesh->mNormals = nullptr; }
    ~tkxHiddenNormals() { mesh_->mNormals = normals_; }
    tkxHiddenNormals(const tkxHiddenNormals&) = delete;
    tkxHiddenNormals& operator=(const tkxHiddenNormals&) = delete;

private:
    aiMesh* mesh_;
    aiVector3D* normals_;
};
