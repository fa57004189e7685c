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
    // Allocates zeroed storage for a width x height image; `glFormat` GL_RGB or
    // GL_RGBA. Linear filtering, edge clamping.
    void allocate(int width, int height, int glFormat);
    // Uploads tightly packed rows in `glFormat`'s channel order, top row first, at the
    // storage origin. Storage of another size or format is replaced first, with only
    // the part the image leaves uncovered zeroed.
    void loadData(const unsigned char* pixels, int width, int height, int glFormat);
    // The same for rows in the channel order `pixelFormat` (GL_RGB or GL_BGR for GL_RGB
    // storage, GL_RGBA or GL_BGRA for GL_RGBA), each starting at a multiple of
    // `rowAlignment` bytes (1, 2, 4 or 8).
    void loadData(const unsigned char* pixels, int width, int height, int glFormat, GLenum pixelFormat,
                  int rowAlignment);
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
    // New storage, its contents undefined; none when the size or format is refused.
    void createStorage(int width, int height, int glFormat);

    std::shared_ptr<Storage> storage_;
};

// Zeroes the region of `width` x `height` texels from (x, y) of the texture bound to
// `target`, a band of rows at a time (`bandBytes` at most, one row at least), so the
// zero buffer stays small at any size. New storage is cleared this way.
constexpr size_t tkTextureClearBandBytes = size_t{1} << 20;
void tkClearTextureRegion(GLenum target, int glFormat, int x, int y, int width, int height,
                          size_t bandBytes = tkTextureClearBandBytes);

// Decodes the image at `path` (resolved as tkToDataPath does) and fills the texture
// with it. Returns false, with an error line, when the file cannot be decoded.
bool tkLoadImage(tkTexture& texture, const std::string& path);

// Releases the image library at process exit.
void tkReleaseImageLibrary();
