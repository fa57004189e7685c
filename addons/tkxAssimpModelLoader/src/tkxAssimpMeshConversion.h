#pragma once
#include <assimp/mesh.h>

#include "tkMesh.h"

// Appends an imported mesh to `target` as a triangle-mode toolkit mesh: positions,
// normals, texture-coordinate set 0, colour set 0, every face's indices and the name.
// Nothing already in `target` is cleared or shifted.
void aiMeshToTkMesh(const aiMesh* source, tkMesh& target);
