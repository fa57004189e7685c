#pragma once
#include <vector>

#include "tkxAssimpModelLoader.h"

// The loader with the stages and records the benchmarks reach behind its public
// operations: the channel pass, the skinning pass, the upload, the imported scene
// and the per-mesh records.
class BenchLoader : public tkxAssimpModelLoader {
public:
    // An evaluation with the records set aside, so that the skinning pass ending it
    // has nothing to do: the key frames into the node transforms alone.
    void evaluateKeyFrames(unsigned animation, float ticks) {
        std::vector<tkxAssimpMeshHelper> records;
        records.swap(meshes);
        updateAnimation(animation, ticks);
        records.swap(meshes);
    }
    void skin() { updateSkinning(); }
    using tkxAssimpModelLoader::updateGLResources;
    const aiScene* importedScene() const { return scene; }
    std::vector<tkxAssimpMeshHelper>& records() { return meshes; }
};
