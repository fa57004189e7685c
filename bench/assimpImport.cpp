/*
 * Runs one import through Assimp's C interface with settings passed per call.
 */
#include "assimpImport.h"

#include <assimp/cimport.h>

namespace {
constexpr unsigned loaderImportFlags = 0xB79ECB;
}

const aiScene* importWithLoaderSettings(const std::string& path) {
    aiPropertyStore* properties = aiCreatePropertyStore();
    aiSetImportPropertyInteger(properties, "PP_SBP_REMOVE", 3);
    aiSetImportPropertyInteger(properties, "PP_PTV_NORMALIZE", 1);
    // The null argument selects Assimp's default file access.
    const aiScene* scene = aiImportFileExWithProperties(path.c_str(), loaderImportFlags, nullptr, properties);
    // The store serves only the import call, so it goes whether or not that succeeded.
    aiReleasePropertyStore(properties);
    return scene;
}
