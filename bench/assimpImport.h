#pragma once
#include <string>

#include <assimp/scene.h>

// The loader's import done by Assimp alone: the same post-processing flags
// (0xB79ECB, no graph optimisation) and the same two import properties, handed over
// through a property store. Null when the import failed; release with aiReleaseImport.
const aiScene* importWithLoaderSettings(const std::string& path);
