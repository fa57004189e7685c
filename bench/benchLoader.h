#pragma once
#include <vector>

#include "tkxAssimpModelLoader.h"

// The loader with the stages and records the benchmarks reach behind its public
// operations: the evaluation and its skinning pass, the upload, the imported scene
// and the per-mesh records.
class BenchLoader : public tkxAssimpModelLoader {
public:
    void evaluate(unsigned animation, float ticks) { updateAnimation(animation, ticks); }
    void skin() { updateSkinning(); }
    using tkxAssimpModelLoader::updateGLResources;
    const aiScene* importedScene() const { return scene; }
    std::vector<tkxAssimpMeshHelper>& records() { return meshes; }
};
