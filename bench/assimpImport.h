#pragma once
#include <string>

#include <assimp/scene.h>

// The loader's import done by Assimp alone: an importer of its own with the same two
// import properties and post-processing flags (0xB79ECB, no graph optimisation),
// which hands over its scene as the loader's does. Null when the import failed;
// release with aiReleaseImport.
const aiScene* importWithLoaderSettings(const std::string& path);
