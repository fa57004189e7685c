/*
 * Imports a model, then decodes and uploads the first diffuse texture of each material in turn,
 * collecting the GL names beside the scene. Loading and release both need a current GL context.
 * The texture target and storage size follow tkGetUsingArbTex as it stands when the load runs.
 */
#include "librariesAlone.h"

#include <FreeImage.h>

#include <assimp/cimport.h>
#include <assimp/material.h>

#include "assimpImport.h"
#include "tkFile.h"
#include "tkTexture.h"

namespace {

// Without rectangle textures, doubles from 1 to the first power of two not below the side: 300
// gives 512, 256 stays 256.
int storageSide(int side) {
    if (tkGetUsingArbTex()) return side;
    int p = 1;
    while (p < side) p *= 2;
    return p;
}

// The texture path resolved as the loader resolves it: the model's folder, then the
// path's own folder and file name.
std::string resolveTexturePath(const std::string& modelPath, const std::string& texturePath) {
    return tkFilePath::getEnclosingDirectory(modelPath, false) + tkFilePath::getEnclosingDirectory(texturePath, false) +
           tkFilePath::getFileName(texturePath, true);
}

// FreeImage's rows as they come (blue first, each padded to 4 bytes) go to GL as
// they are; only a bitmap of another depth is converted.
GLuint decodeAndUpload(const std::string& path) {
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    FIBITMAP* bitmap = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, path.c_str(), 0);
    if (!bitmap) return 0;
    const bool hasAlpha = FreeImage_IsTransparent(bitmap) || FreeImage_GetBPP(bitmap) == 32;
    const unsigned wantedBpp = hasAlpha ? 32 : 24;
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || FreeImage_GetBPP(bitmap) != wantedBpp) {
        FIBITMAP* converted = hasAlpha ? FreeImage_ConvertTo32Bits(bitmap) : FreeImage_ConvertTo24Bits(bitmap);
        // The conversion made a new bitmap, so the source is freed here; a failed conversion
        // leaves null for the check below.
        FreeImage_Unload(bitmap);
        bitmap = converted;
    }
    if (!bitmap) return 0;
    FreeImage_FlipVertical(bitmap);

    const int width = int(FreeImage_GetWidth(bitmap)), height = int(FreeImage_GetHeight(bitmap));
    const GLenum target = tkGetUsingArbTex() ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D;
    const GLenum internalFormat = hasAlpha ? GL_RGBA : GL_RGB;
    const GLenum pixelFormat = hasAlpha ? GL_BGRA : GL_BGR;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(target, texture);
    // Matches FreeImage's row padding: a 24-bit row 5 pixels wide holds 15 bytes but takes 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (storageSide(width) == width && storageSide(height) == height) {
        glTexImage2D(target, 0, internalFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, FreeImage_GetBits(bitmap));
    } else {
        // A 300 by 200 image gets 512 by 256 storage without data, then fills only its first 300
        // columns and 200 rows.
        glTexImage2D(target, 0, internalFormat, storageSide(width), storageSide(height), 0, pixelFormat, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexSubImage2D(target, 0, 0, 0, width, height, pixelFormat, GL_UNSIGNED_BYTE, FreeImage_GetBits(bitmap));
    }
    // The default minifying filter of GL_TEXTURE_2D needs mipmaps, and only level 0 is uploaded.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(target, 0);
    FreeImage_Unload(bitmap);
    return texture;
}

}  // namespace

LibrariesAloneLoad loadWithLibrariesAlone(const std::string& path) {
    LibrariesAloneLoad load;
    load.scene = importWithLoaderSettings(path);
    if (!load.scene) return load;
    for (unsigned m = 0; m < load.scene->mNumMaterials; ++m) {
        aiString texturePath;
        if (aiGetMaterialTexture(load.scene->mMaterials[m], aiTextureType_DIFFUSE, 0, &texturePath) != AI_SUCCESS) continue;
        // A failed decode gives 0 and is skipped, so positions in the list need not match material
        // indices.
        if (const GLuint texture = decodeAndUpload(resolveTexturePath(path, texturePath.C_Str())))
            load.textures.push_back(texture);
    }
    return load;
}

// Also takes a failed load: its texture list is empty and aiReleaseImport ignores null.
void releaseLibrariesAloneLoad(LibrariesAloneLoad& load) {
    if (!load.textures.empty()) glDeleteTextures(GLsizei(load.textures.size()), load.textures.data());
    load.textures.clear();
    aiReleaseImport(load.scene);
    load.scene = nullptr;
}
