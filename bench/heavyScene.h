#pragma once
#include <assimp/scene.h>

// A heavy skinned, animated scene built in memory: two cylinder meshes of
// heavyRows x heavyColumns vertices each (positions, normals, one UV set), 64 bones in
// a binary-tree hierarchy, four weights per vertex, one animation with 30 keys on
// every bone channel. The caller owns the result (delete it).
constexpr unsigned heavyRows = 400;
constexpr unsigned heavyColumns = 256;
constexpr unsigned heavyBoneCount = 64;
constexpr unsigned heavyKeyCount = 30;
constexpr unsigned heavyWeightsPerVertex = 4;

aiScene* buildHeavyScene();
