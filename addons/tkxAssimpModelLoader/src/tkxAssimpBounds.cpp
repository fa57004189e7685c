// Measures the imported scene once: the box of every node's mesh vertices in scene
// space, its centre, and the scale that makes its largest extent half the window.
#include <cmath>

#include <assimp/cimport.h>

#include "tkAppRunner.h"
#include "tkLog.h"
#include "tkxAssimpModelLoader.h"

// loadModel calls this before loadGLResources poses the scene at time 0, so the box measures the
// node transforms as imported.
void tkxAssimpModelLoader::calculateDimensions() {
    if (!scene) return;
    tkLog(TK_LOG_VERBOSE, "initted scene with %i meshes & %i animations", scene->mNumMeshes,
          scene->mNumAnimations);

    getBoundingBoxWithMinVector(&sceneMin, &sceneMax);
    sceneCenter.x = (sceneMin.x + sceneMax.x) * 0.5f;
    sceneCenter.y = (sceneMin.y + sceneMax.y) * 0.5f;
    sceneCenter.z = (sceneMin.z + sceneMax.z) * 0.5f;

    const double dx = sceneMax.x - sceneMin.x;
    const double dy = sceneMax.y - sceneMin.y;
    const double dz = sceneMax.z - sceneMin.z;
    double largest = dx;
    if (dy > largest) largest = dy;
    if (dz > largest) largest = dz;

    // With a largest extent of 4 and a window 1024 wide, the scale is 512 / 4 = 128. An extent of
    // 0 makes the reciprocal infinite, which the finite test below turns into 1.
    const double reciprocal = 1.0 / largest;
    const double width = tkGetWidth();
    const double measured = (width * 0.5) * reciprocal;
    // A flat point-sized (or NaN) box has no scale; drawing it unscaled is the
    // neutral choice.
    normalizedScale = std::isfinite(measured) ? measured : 1.0;
}

void tkxAssimpModelLoader::getBoundingBoxWithMinVector(aiVector3D* min, aiVector3D* max) {
    aiMatrix4x4 trafo;
    aiIdentityMatrix4(&trafo);
    // The box starts inside out, so the first vertex within this range replaces both corners.
    min->x = min->y = min->z = 1e10f;
    max->x = max->y = max->z = -1e10f;
    getBoundingBoxForNode(scene->mRootNode, min, max, &trafo);
}

// Walks the tree depth first, with trafo holding the product of the transforms from the root down
// to the current node. A mesh held by several nodes is measured under each of them.
void tkxAssimpModelLoader::getBoundingBoxForNode(const aiNode* node, aiVector3D* min,
                                                 aiVector3D* max, aiMatrix4x4* trafo) {
    // The matrix is shared by the whole walk, so each call puts back what it found; otherwise a
    // node's transform would leak into its siblings.
    const aiMatrix4x4 saved = *trafo;
    // Multiplies on the right: the node's own transform acts on a vertex first, then its parents'.
    aiMultiplyMatrix4(trafo, &node->mTransformation);

    for (unsigned int n = 0; n < node->mNumMeshes; ++n) {
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[n]];
        for (unsigned int v = 0; v < mesh->mNumVertices; ++v) {
            // Works on a copy, so the imported vertices stay in mesh space.
            aiVector3D p = mesh->mVertices[v];
            aiTransformVecByMatrix4(&p, trafo);
            min->x = min->x < p.x ? min->x : p.x;
            min->y = min->y < p.y ? min->y : p.y;
            min->z = min->z < p.z ? min->z : p.z;
            max->x = max->x > p.x ? max->x : p.x;
            max->y = max->y > p.y ? max->y : p.y;
            max->z = max->z > p.z ? max->z : p.z;
        }
    }

    for (unsigned int c = 0; c < node->mNumChildren; ++c) {
        getBoundingBoxForNode(node->mChildren[c], min, max, trafo);
    }
    *trafo = saved;
}
