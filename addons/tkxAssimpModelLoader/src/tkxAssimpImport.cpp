// Imports a model file with the fixed post-processing, then measures it and builds
// its records.
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "tkDataPath.h"
#include "tkFile.h"
#include "tkLog.h"
#include "tkxAssimpModelLoader.h"
#include "tkxAssimpTrackedFileSystem.h"

namespace {
const unsigned int importFlags = 0xB79ECB;
const unsigned int optimizedImportFlags = 0xF79ECB;  // the same and OptimizeGraph
}  // namespace

bool tkxAssimpModelLoader::loadModel(std::string name, bool optimize) {
    if (scene) clear();

    modelName = name;
    const std::string path = tkToDataPath(name, false);
    modelFolder = tkFilePath::getEnclosingDirectory(path, true);
    tkLog(TK_LOG_VERBOSE, "loading model %s", path.c_str());
    tkLog(TK_LOG_VERBOSE, "loading from folder %s", modelFolder.c_str());

    // The properties live in this import's own store: no process-wide import state.
    // The importer owns the file system and deletes it, with any file a failed
    // import left open, when it goes at the end of this call; the scene it hands
    // over is ours, released with aiReleaseImport by clear().
    Assimp::Importer importer;
    importer.SetIOHandler(new tkxAssimpTrackedFileSystem);
    importer.SetPropertyInteger("PP_SBP_REMOVE", 3);
    importer.SetPropertyInteger("PP_PTV_NORMALIZE", 1);
    if (!importer.ReadFile(path, optimize ? optimizedImportFlags : importFlags)) {
        tkLog(TK_LOG_ERROR, std::string("tkxAssimpModelLoader: ") + importer.GetErrorString());
        return false;
    }
    scene = importer.GetOrphanedScene();

    calculateDimensions();
    nodeTransforms.build(scene);
    loadGLResources();
    if (getAnimationCount() != 0) {
        tkLog(TK_LOG_VERBOSE, "scene has animations");
    } else {
        tkLog(TK_LOG_VERBOSE, "no animations");
    }
    return true;
}
