// Builds one record per imported mesh: its cached toolkit mesh, zeroed skinning
// arrays, first diffuse texture, material values and GPU buffers; then poses an
// animated scene at time 0.
#include <string>

#include <assimp/material.h>
#include <assimp/scene.h>

#include "tkFile.h"
#include "tkLog.h"
#include "tkxAssimpMaterialReading.h"
#include "tkxAssimpMeshConversion.h"
#include "tkxAssimpModelLoader.h"

namespace {

// The folder of the model name, then the texture's own folder and file name.
std::string resolveTexturePath(const std::string& modelName, const std::string& texturePath) {
    return tkFilePath::getEnclosingDirectory(modelName, false) +
           tkFilePath::getEnclosingDirectory(texturePath, false) +
           tkFilePath::getFileName(texturePath, true);
}

void loadDiffuseTexture(const aiMaterial* material, const std::string& modelName,
                        tkxAssimpMeshHelper& record) {
    aiString path;
    switch (tkxReadMaterialTexturePath(material, aiTextureType_DIFFUSE, 0, path)) {
        case tkxTexturePath::absent:
            return;
        case tkxTexturePath::malformed:
            // The stored bytes are no path: nothing of them is printed or opened.
            tkLog(TK_LOG_ERROR, "error loading image " + modelName + ": malformed texture path");
            return;
        case tkxTexturePath::found:
            break;
    }
    tkLog(TK_LOG_VERBOSE, "loading image from %s", path.data);

    const std::string resolved = resolveTexturePath(modelName, std::string(path.data));
    bool loaded = false;
    if (tkFile::doesFileExist(resolved, true)) {
        loaded = tkLoadImage(record.texture, resolved);
    }
    if (loaded) {
        tkLog(TK_LOG_VERBOSE, "texture width: %f height %f",
              static_cast<double>(record.texture.getWidth()),
              static_cast<double>(record.texture.getHeight()));
    } else {
        tkLog(TK_LOG_ERROR, "error loading image " + modelName + " " + resolved);
    }
}

tkFloatColor toTkColor(const aiColor4D& c) {
    return tkFloatColor(c.r, c.g, c.b, c.a);
}

// Every value is read as exactly one number (a colour as three or four), and a value
// that cannot be read that way counts as absent.
void readMaterialValues(const aiMaterial* material, tkxAssimpMeshHelper& record) {
    // In this order: diffuse, specular, ambient, emissive.
    struct ColourKey {
        const char* key;
        void (tkMaterial::*set)(const tkFloatColor&);
    };
    const ColourKey colourKeys[] = {{"$clr.diffuse", &tkMaterial::setDiffuseColor},
                                    {"$clr.specular", &tkMaterial::setSpecularColor},
                                    {"$clr.ambient", &tkMaterial::setAmbientColor},
                                    {"$clr.emissive", &tkMaterial::setEmissiveColor}};
    for (const ColourKey& c : colourKeys) {
        aiColor4D colour;
        if (tkxReadMaterialColor(material, c.key, 0, 0, colour)) (record.material.*c.set)(toTkColor(colour));
    }

    float shininess = 0;
    if (tkxReadMaterialFloat(material, AI_MATKEY_SHININESS, shininess)) record.material.setShininess(shininess);

    int blend = 0;
    if (tkxReadMaterialInteger(material, AI_MATKEY_BLEND_FUNC, blend))
        record.blendMode = blend == 0 ? TK_BLENDMODE_ALPHA : TK_BLENDMODE_ADD;

    int twoSided = 0;
    record.twoSided = tkxReadMaterialInteger(material, AI_MATKEY_TWOSIDED, twoSided) && twoSided != 0;
}

// Uploads straight from the imported arrays: their 12- and 16-byte strides match.
void fillVertexBuffer(const aiMesh* mesh, int usage, tkVbo& vbo) {
    const int count = static_cast<int>(mesh->mNumVertices);
    vbo.setVertexData(&mesh->mVertices[0].x, 3, count, usage, sizeof(aiVector3D));
    if (mesh->HasVertexColors(0)) {
        vbo.setColorData(&mesh->mColors[0][0].r, count, GL_STATIC_DRAW, sizeof(aiColor4D));
    }
    if (mesh->HasNormals()) {
        vbo.setNormalData(&mesh->mNormals[0].x, count, usage, sizeof(aiVector3D));
    }
    if (mesh->HasTextureCoords(0)) {
        vbo.setTexCoordData(&mesh->mTextureCoords[0][0].x, count, GL_STATIC_DRAW, sizeof(aiVector3D));
    }
}

// Sized from the faces' own counts, so no face can write past the list.
void fillIndices(const aiMesh* mesh, tkxAssimpMeshHelper& record) {
    size_t total = 0;
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) total += mesh->mFaces[f].mNumIndices;
    record.indices.assign(total, 0);
    size_t at = 0;
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        for (unsigned int k = 0; k < face.mNumIndices; ++k) record.indices[at++] = face.mIndices[k];
    }
    record.vbo.setIndexData(record.indices.data(), static_cast<int>(record.indices.size()),
                            GL_STATIC_DRAW);
}

}  // namespace

void tkxAssimpModelLoader::loadGLResources() {
    tkLog(TK_LOG_VERBOSE, "loading gl resources");

    for (unsigned int i = 0; i < scene->mNumMeshes; ++i) {
        tkLog(TK_LOG_VERBOSE, "loading mesh %u", i);
        aiMesh* mesh = scene->mMeshes[i];

        tkxAssimpMeshHelper record;
        record.mesh = mesh;
        aiMeshToTkMesh(mesh, record.cachedMesh);
        record.cachedMesh.setMode(TK_PRIMITIVE_TRIANGLES);
        record.cacheValid = true;
        record.hasChanged = false;

        record.animatedPositions.assign(mesh->mNumVertices, aiVector3D(0, 0, 0));
        if (mesh->HasNormals()) record.animatedNormals.assign(mesh->mNumVertices, aiVector3D(0, 0, 0));

        const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
        loadDiffuseTexture(material, modelName, record);
        readMaterialValues(material, record);

        const int usage = getAnimationCount() != 0 ? GL_STREAM_DRAW : GL_STATIC_DRAW;
        fillVertexBuffer(mesh, usage, record.vbo);
        fillIndices(mesh, record);

        meshes.push_back(record);
    }

    animationTime = -1;
    setNormalizedTime(0);
    tkLog(TK_LOG_VERBOSE, "finished loading gl resources");
}
