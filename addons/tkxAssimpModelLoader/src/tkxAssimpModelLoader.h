#pragma once
#include <string>
#include <vector>

#include <assimp/matrix4x4.h>
#include <assimp/scene.h>
#include <assimp/vector3.h>

#include "tkConstants.h"
#include "tkLight.h"
#include "tkMaterial.h"
#include "tkMesh.h"
#include "tkTexture.h"
#include "tkVec3f.h"
#include "tkxAssimpMeshHelper.h"
#include "tkxAssimpNodeTransforms.h"

// Imports one model file through Assimp, measures it, animates and skins it on the
// CPU and draws it with fixed-function OpenGL. Holds at most one model at a time.
class tkxAssimpModelLoader {
public:
    tkxAssimpModelLoader();
    ~tkxAssimpModelLoader();  // releases a held scene
    tkxAssimpModelLoader(const tkxAssimpModelLoader&) = delete;
    tkxAssimpModelLoader& operator=(const tkxAssimpModelLoader&) = delete;

    // Import (a file name resolved in the data folder); false when the import failed.
    bool loadModel(std::string name, bool optimize = false);
    void clear();

    // Placement.
    void setPosition(float x, float y, float z);
    tkVec3f getPosition();
    tkVec3f getSceneCenter();
    float getNormalizedScale();
    tkVec3f getScale();

    // Per-mesh values, copied out.
    tkMesh getMesh(int i);
    tkTexture getTextureForMesh(int i);
    tkMaterial getMaterialForMesh(int i);
    tkMesh getCurrentAnimatedMesh(int i);

    // Animation.
    void setAnimation(int animation);
    int getAnimationCount();
    void setTime(float time);            // in the animation's ticks
    void setNormalizedTime(float time);  // 0..1 spans the animation's duration

    // Drawing.
    void draw(tkPolyRenderMode mode);
    void drawFaces();

protected:  // tests reach the stages through a subclass
    void calculateDimensions();
    void getBoundingBoxWithMinVector(aiVector3D* min, aiVector3D* max);
    void getBoundingBoxForNode(const aiNode* node, aiVector3D* min, aiVector3D* max,
                               aiMatrix4x4* trafo);
    void loadGLResources();
    void updateGLResources();
    void updateAnimation(unsigned int animation, float time);
    void updateSkinning();
    // Issues the draw calls of record `mesh` (the same index as in the scene); its
    // state is already set. `sceneSkinned`: the scene has an animation, so its meshes
    // with bones hold skinned positions.
    void drawRecord(const tkxAssimpMeshHelper& record, unsigned int mesh, bool sceneSkinned);
    // The error line of every per-mesh operation given an index it does not hold.
    void logMissingMesh(int i) const;

    const aiScene* scene = nullptr;
    int currentAnimation = 0;
    float animationTime = 0;
    std::string modelFolder;
    float lastUpdateTime = 0;
    bool useNormalizedScale = true;
    aiVector3D sceneMin;
    aiVector3D sceneMax;
    aiVector3D sceneCenter;
    double normalizedScale = 1.0;  // until the first measurement
    std::vector<float> rotationAngles;
    std::vector<tkVec3f> rotationAxes;
    tkVec3f scale{1, 1, 1};
    tkVec3f position;
    std::string modelName;
    std::vector<tkLight> lights;
    std::vector<tkxAssimpMeshHelper> meshes;
    tkxAssimpNodeTransforms nodeTransforms;  // where drawing puts the meshes not skinned
    bool useTextures = true;
    bool useNormals = true;
    bool useColors = true;
    bool useMaterials = true;
};
