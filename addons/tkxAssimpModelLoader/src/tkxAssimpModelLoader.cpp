// The loader object's life: construction, clear, destruction, the placement
// accessors and the per-mesh texture and material getters.
#include "tkxAssimpModelLoader.h"

#include <assimp/cimport.h>

#include "tkLog.h"
#include "tkToString.h"

tkxAssimpModelLoader::tkxAssimpModelLoader() {
    clear();
}

tkxAssimpModelLoader::~tkxAssimpModelLoader() {
    // The records point into the scene, so they go first. The scene depends on no
    // other Assimp state, so it can be released whenever the loader goes.
    meshes.clear();
    if (scene) {
        aiReleaseImport(scene);
        scene = nullptr;
    }
}

void tkxAssimpModelLoader::clear() {
    tkLog(TK_LOG_VERBOSE, "deleting gl resources");
    meshes.clear();
    nodeTransforms.clear();
    position = tkVec3f(0, 0, 0);
    scale = tkVec3f(1, 1, 1);
    rotationAngles.clear();
    rotationAxes.clear();
    lights.clear();
    lastUpdateTime = 0;
    currentAnimation = 0;
    animationTime = 0;
    if (scene) {
        aiReleaseImport(scene);
        scene = nullptr;
    }
    useNormalizedScale = true;
    useTextures = true;
    useNormals = true;
    useColors = true;
    useMaterials = true;
}

void tkxAssimpModelLoader::setPosition(float x, float y, float z) {
    position = tkVec3f(x, y, z);
}

tkVec3f tkxAssimpModelLoader::getPosition() {
    return position;
}

tkVec3f tkxAssimpModelLoader::getSceneCenter() {
    return tkVec3f(sceneCenter.x, sceneCenter.y, sceneCenter.z);
}

float tkxAssimpModelLoader::getNormalizedScale() {
    return static_cast<float>(normalizedScale);
}

tkVec3f tkxAssimpModelLoader::getScale() {
    return scale;
}

void tkxAssimpModelLoader::logMissingMesh(int i) const {
    const unsigned int sceneMeshCount = scene ? scene->mNumMeshes : 0;
    tkLog(TK_LOG_ERROR, "couldn't find mesh " + tkToString(i) + " there's only " +
                            tkToString(sceneMeshCount));
}

tkTexture tkxAssimpModelLoader::getTextureForMesh(int i) {
    if (i < 0 || i >= static_cast<int>(meshes.size())) {
        logMissingMesh(i);
        return tkTexture();
    }
    return meshes[i].texture;
}

tkMaterial tkxAssimpModelLoader::getMaterialForMesh(int i) {
    if (i < 0 || i >= static_cast<int>(meshes.size())) {
        logMissingMesh(i);
        return tkMaterial();
    }
    return meshes[i].material;
}
