/*
 * Copies an imported mesh into the toolkit's mesh type one attribute at a time, then serves such
 * copies by index through the loader. The source is only read, and an attribute it lacks adds
 * nothing to the target.
 */
#include "tkxAssimpMeshConversion.h"

#include <cstring>
#include <string>

#include "tkLog.h"
#include "tkToString.h"
#include "tkxAssimpModelLoader.h"

void aiMeshToTkMesh(const aiMesh* source, tkMesh& target) {
    target.setMode(TK_PRIMITIVE_TRIANGLES);

    for (unsigned int v = 0; v < source->mNumVertices; ++v) {
        const aiVector3D& p = source->mVertices[v];
        target.addVertex(tkVec3f(p.x, p.y, p.z));
    }

    if (source->HasNormals()) {
        for (unsigned int v = 0; v < source->mNumVertices; ++v) {
            const aiVector3D& n = source->mNormals[v];
            target.addNormal(tkVec3f(n.x, n.y, n.z));
        }
    }

    // Only set 0 is used; an absent set 0 hides any later sets.
    if (source->GetNumUVChannels() > 0) {
        for (unsigned int v = 0; v < source->mNumVertices; ++v) {
            const aiVector3D& t = source->mTextureCoords[0][v];
            // The third texture component is dropped.
            target.addTexCoord(tkVec2f(t.x, t.y));
        }
    }

    if (source->GetNumColorChannels() > 0) {
        for (unsigned int v = 0; v < source->mNumVertices; ++v) {
            const aiColor4D& c = source->mColors[0][v];
            target.addColor(tkFloatColor(c.r, c.g, c.b, c.a));
        }
    }

    for (unsigned int f = 0; f < source->mNumFaces; ++f) {
        const aiFace& face = source->mFaces[f];
        if (face.mNumIndices > 3) {
            tkLog(TK_LOG_WARNING, "non-triangular face found: model face # " +
                                      tkToString(static_cast<int>(f)));
        }
        for (unsigned int k = 0; k < face.mNumIndices; ++k) {
            // Indices are copied unshifted, so they count from the source's first vertex and fit
            // only a target that held no vertices before, as in getMesh.
            target.addIndex(face.mIndices[k]);
        }
    }

    // The name ends at its first NUL, whatever its stored length says.
    target.setName(std::string(source->mName.data, strnlen(source->mName.data, MAXLEN)));
}

// Converts the scene's own mesh afresh on each call, so skinned positions, which live in the
// records, don't show here. An index out of range logs an error and returns an empty mesh.
tkMesh tkxAssimpModelLoader::getMesh(int i) {
    tkMesh result;
    // Without a scene the count is 0, so every index takes the error path.
    const unsigned int count = scene ? scene->mNumMeshes : 0;
    if (i >= 0 && static_cast<unsigned int>(i) < count) {
        aiMeshToTkMesh(scene->mMeshes[i], result);
        return result;
    }
    logMissingMesh(i);
    return result;
}
