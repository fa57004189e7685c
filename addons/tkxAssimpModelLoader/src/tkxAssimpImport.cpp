// Imports a model file with the fixed post-processing, then measures it and builds
// its records.
#include <assimp/cimport.h>
#include <assimp/scene.h>

#include "tkDataPath.h"
#include "tkFile.h"
#include "tkLog.h"
#include "tkxAssimpModelLoader.h"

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

    // Properties travel with this one import: no process-wide import state.
    aiPropertyStore* properties = aiCreatePropertyStore();
    aiSetImportPropertyInteger(properties, "PP_SBP_REMOVE", 3);
    aiSetImportPropertyInteger(properties, "PP_PTV_NORMALIZE", 1);
    scene = aiImportFileExWithProperties(path.c_str(), optimize ? optimizedImportFlags : importFlags,
                                         nullptr, properties);
    aiReleasePropertyStore(properties);

    if (!scene) {
        tkLog(TK_LOG_ERROR, std::string("tkxAssimpModelLoader: ") + aiGetErrorString());
        return false;
    }

    calculateDimensions();
    loadGLResources();
    if (getAnimationCount() != 0) {
        tkLog(TK_LOG_VERBOSE, "scene has animations");
    } else {
        tkLog(TK_LOG_VERBOSE, "no animations");
    }
    return true;
}
