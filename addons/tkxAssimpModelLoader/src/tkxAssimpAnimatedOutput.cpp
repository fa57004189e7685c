// Carries the skinned arrays out of the records: to callers as a tkMesh, refreshed
// only when stale, and to the GPU buffers, uploaded only when marked. Each consumer
// clears its own mark and never the other's.
#include <vector>

#include "tkxAssimpModelLoader.h"

// The buffers take the arrays as flat floats; that needs three packed floats.
static_assert(sizeof(aiVector3D) == 3 * sizeof(float), "aiVector3D must be three packed floats");

static std::vector<tkVec3f> toTkVectors(const std::vector<aiVector3D>& source) {
    std::vector<tkVec3f> result;
    result.reserve(source.size());
    for (const aiVector3D& v : source) {
        result.push_back(tkVec3f(v.x, v.y, v.z));
    }
    return result;
}

tkMesh tkxAssimpModelLoader::getCurrentAnimatedMesh(int i) {
    if (i < 0 || i >= static_cast<int>(meshes.size())) {
        logMissingMesh(i);
        return tkMesh();
    }

    tkxAssimpMeshHelper& record = meshes[i];
    if (!record.cacheValid) {
        // Texture coordinates, colours, indices, name and mode stay as loaded.
        record.cachedMesh.clearVertices();
        record.cachedMesh.clearNormals();
        record.cachedMesh.addVertices(toTkVectors(record.animatedPositions));
        record.cachedMesh.addNormals(toTkVectors(record.animatedNormals));
        record.cacheValid = true;
    }
    return record.cachedMesh;
}

void tkxAssimpModelLoader::updateGLResources() {
    for (tkxAssimpMeshHelper& record : meshes) {
        if (!record.hasChanged) {
            continue;
        }
        const int vertexCount = static_cast<int>(record.mesh->mNumVertices);
        record.vbo.updateVertexData(&record.animatedPositions[0].x, vertexCount);
        if (record.mesh->HasNormals()) {
            record.vbo.updateNormalData(&record.animatedNormals[0].x, vertexCount);
        }
        record.hasChanged = false;
    }
}
