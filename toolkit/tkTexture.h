#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "tkGL.h"

// Every texture allocated after this call is a GL_TEXTURE_2D with power-of-two
// storage; before it, textures are GL_TEXTURE_RECTANGLE_ARB of the image's size.
void tkDisableArbTex();
void tkEnableArbTex();  // back to rectangle textures (the start-up state)
bool tkGetUsingArbTex();

// A GPU texture. Copies share one GL texture; the last copy deletes it.
class tkTexture {
public:
    // Allocates storage for a width x height image; `glFormat` GL_RGB or GL_RGBA.
    // Linear filtering, edge clamping.
    void allocate(int width, int height, int glFormat);
    // Uploads tightly packed rows, top row first, at the storage origin.
    void loadData(const unsigned char* pixels, int width, int height, int glFormat);
    void clear();

    void bind() const;    // enables the texture's target and binds it
    void unbind() const;  // disables the target

    bool isAllocated() const;
    bool bAllocated() const;
    float getWidth() const;   // image size
    float getHeight() const;

    GLuint getTextureId() const;
    GLenum getTextureTarget() const;
    int getStorageWidth() const;
    int getStorageHeight() const;

    struct Storage;

private:
    std::shared_ptr<Storage> storage_;
};

// Zeroes the whole storage of the texture bound to `target`, a band of rows at a time
// (`bandBytes` at most, one row at least), so the zero buffer stays small at any
// size. Every allocation clears its storage this way.
constexpr size_t tkTextureClearBandBytes = size_t{1} << 20;
void tkClearTextureStorage(GLenum target, int glFormat, int width, int height,
                           size_t bandBytes = tkTextureClearBandBytes);

// Decodes the image at `path` (resolved as tkToDataPath does) and fills the texture
// with it. Returns false, with an error line, when the file cannot be decoded.
bool tkLoadImage(tkTexture& texture, const std::string& path);

// Releases the image library at process exit.
void tkReleaseImageLibrary();
