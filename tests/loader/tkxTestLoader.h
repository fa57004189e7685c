#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <assimp/scene.h>

#include "tkxAssimpModelLoader.h"

// Opens the loader's stages and fields to the tests.
class tkxTestLoader : public tkxAssimpModelLoader {
public:
    using tkxAssimpModelLoader::calculateDimensions;
    using tkxAssimpModelLoader::getBoundingBoxForNode;
    using tkxAssimpModelLoader::getBoundingBoxWithMinVector;
    using tkxAssimpModelLoader::loadGLResources;
    using tkxAssimpModelLoader::updateAnimation;
    using tkxAssimpModelLoader::updateSkinning;

    using tkxAssimpModelLoader::animationTime;
    using tkxAssimpModelLoader::currentAnimation;
    using tkxAssimpModelLoader::lastUpdateTime;
    using tkxAssimpModelLoader::meshes;
    using tkxAssimpModelLoader::modelFolder;
    using tkxAssimpModelLoader::modelName;
    using tkxAssimpModelLoader::normalizedScale;
    using tkxAssimpModelLoader::scene;
    using tkxAssimpModelLoader::sceneCenter;
    using tkxAssimpModelLoader::sceneMax;
    using tkxAssimpModelLoader::sceneMin;

    // Hands a scene built in the test to the loader, unprocessed; the loader
    // releases it like an imported one.
    void adopt(std::unique_ptr<aiScene> built) { scene = built.release(); }
    aiNode* node(const char* name) {
        return const_cast<aiNode*>(static_cast<const aiNode*>(scene->mRootNode)->FindNode(name));
    }
};

// Splits captured console output into its lines.
inline std::vector<std::string> tkTestLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
