#pragma once
#include <vector>

#include <assimp/mesh.h>

#include "tkConstants.h"
#include "tkMaterial.h"
#include "tkMesh.h"
#include "tkTexture.h"
#include "tkVbo.h"

// The loader's record of one imported mesh. Copies share the GPU buffers and the
// texture with their source; every other field is copied outright.
class tkxAssimpMeshHelper {
public:
    tkxAssimpMeshHelper();  // writes "mesh helper cons" to standard output
    tkxAssimpMeshHelper(const tkxAssimpMeshHelper& other) = default;
    tkxAssimpMeshHelper& operator=(const tkxAssimpMeshHelper& other) = default;
    ~tkxAssimpMeshHelper() = default;

    aiMesh* mesh = nullptr;  // inside the loader's scene; not owned
    tkVbo vbo;
    tkTexture texture;
    std::vector<tkIndexType> indices;
    tkMaterial material;
    // No "$mat.blend" value leaves the blending already in force.
    tkBlendMode blendMode = TK_BLENDMODE_DISABLED;
    bool twoSided = false;
    bool hasChanged = false;  // animated arrays not yet in vbo
    std::vector<aiVector3D> animatedPositions;
    std::vector<aiVector3D> animatedNormals;
    tkMesh cachedMesh;
    bool cacheValid = true;  // cachedMesh needs no refresh
};
