/*
 * Re-exports the loader's inherited stages and fields through using-declarations in a public
 * section, so a test can run one stage at a time and read or set the state in between. Nothing is
 * overridden, so the stages run the loader's own code. A test can also skip the file import by
 * handing over a scene it built, and then look up that scene's nodes by name.
 */
#pragma once
#include <memory>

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
    using tkxAssimpModelLoader::updateGLResources;
    using tkxAssimpModelLoader::updateSkinning;

    using tkxAssimpModelLoader::animationTime;
    using tkxAssimpModelLoader::currentAnimation;
    using tkxAssimpModelLoader::lastUpdateTime;
    using tkxAssimpModelLoader::meshes;
    using tkxAssimpModelLoader::modelFolder;
    using tkxAssimpModelLoader::modelName;
    using tkxAssimpModelLoader::normalizedScale;
    using tkxAssimpModelLoader::rotationAngles;
    using tkxAssimpModelLoader::rotationAxes;
    using tkxAssimpModelLoader::scale;
    using tkxAssimpModelLoader::scene;
    using tkxAssimpModelLoader::sceneCenter;
    using tkxAssimpModelLoader::sceneMax;
    using tkxAssimpModelLoader::sceneMin;
    using tkxAssimpModelLoader::useMaterials;
    using tkxAssimpModelLoader::useNormalizedScale;
    using tkxAssimpModelLoader::useTextures;

    // Hands a scene built in the test to the loader, unprocessed; the loader
    // releases it like an imported one.
    void adopt(std::unique_ptr<aiScene> built) { scene = built.release(); }
    // Call only once a scene is set, since its root is dereferenced here. The result is null when
    // no node has the name.
    aiNode* node(const char* name) {
        return const_cast<aiNode*>(static_cast<const aiNode*>(scene->mRootNode)->FindNode(name));
    }
};
