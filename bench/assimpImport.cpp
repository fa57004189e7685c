/*
 * Imports a model file with Assimp and detaches the scene from the local importer, whose
 * destructor would otherwise free it.
 */
#include "assimpImport.h"

#include <assimp/Importer.hpp>

namespace {
constexpr unsigned loaderImportFlags = 0xB79ECB;
}

const aiScene* importWithLoaderSettings(const std::string& path) {
    Assimp::Importer importer;
    importer.SetPropertyInteger("PP_SBP_REMOVE", 3);
    importer.SetPropertyInteger("PP_PTV_NORMALIZE", 1);
    if (!importer.ReadFile(path, loaderImportFlags)) return nullptr;
    return importer.GetOrphanedScene();
}
