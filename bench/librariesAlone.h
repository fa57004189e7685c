#pragma once
#include <string>
#include <vector>

#include <assimp/scene.h>

#include "tkGL.h"

// The work any loader of a model must do, done by the libraries alone: Assimp's
// import with the loader's settings, then every texture the materials name decoded
// by FreeImage, turned top row first, and uploaded as a texture of the storage size
// the loader gives it (the image's own size, or the next powers of two after
// tkDisableArbTex). The baseline of the load figure.
struct LibrariesAloneLoad {
    const aiScene* scene = nullptr;  // null when the import failed
    std::vector<GLuint> textures;
};
LibrariesAloneLoad loadWithLibrariesAlone(const std::string& path);
void releaseLibrariesAloneLoad(LibrariesAloneLoad& load);
