/*
 * Keeps an image in a GL texture whose storage is shared between tkTexture copies, so pixels
 * written through one copy show in the others. Both allocate() and loadData() get new storage from
 * createStorage(), which picks the target, checks the size and leaves the texture empty on
 * failure. Storage may be larger than the image, and the surplus is filled with zeros. All of this
 * needs a current GL context, and uploads leave the target bound to 0.
 */
#include "tkTexture.h"

#include <algorithm>
#include <vector>

#include "tkLog.h"
#include "tkToString.h"

namespace {
// Read when storage is created. Existing storage remembers its own target, so switching this later
// does not affect it.
bool usingArbTex = true;

// Wide enough for any int side, so the rounding cannot overflow before the size check.
long long nextPowerOfTwo(int n) {
    // 300 gives 512 and 512 stays 512. Zero and negative sides give 1, so createStorage() has to
    // test the original sides too.
    long long p = 1;
    while (p < n) p *= 2;
    return p;
}

int channelsOf(int glFormat) { return glFormat == GL_RGBA ? 4 : 3; }
}  // namespace

// One GL texture; deleted when the last tkTexture sharing it goes. Without a
// current context (process teardown) the name is left to the dying context.
struct tkTexture::Storage {
    GLuint id = 0;
    GLenum target = GL_TEXTURE_2D;
    int glFormat = GL_RGB;
    int width = 0, height = 0;                // the image
    int storageWidth = 0, storageHeight = 0;  // the GL storage

    ~Storage() {
        if (id != 0 && tkHasCurrentGLContext()) glDeleteTextures(1, &id);
    }
};

// Zeroes a rectangle of the texture currently bound to `target`, in bands so that the zero buffer
// stays near `bandBytes` rather than growing with the region. For 1024 RGBA pixels a row is 4096
// bytes; a band of 65536 holds 16 rows, so 40 rows go up as 16, 16 and 8.
void tkClearTextureRegion(GLenum target, int glFormat, int x, int y, int width, int height, size_t bandBytes) {
    // loadData() passes a zero width or height when there is no padding on that side; this also
    // keeps rowBytes from being a zero divisor below.
    if (width <= 0 || height <= 0) return;
    const size_t rowBytes = static_cast<size_t>(width) * channelsOf(glFormat);
    // At least one row, or the loop would not advance when a row is larger than the band.
    const int bandRows = static_cast<int>(std::clamp<size_t>(bandBytes / rowBytes, 1, height));
    const std::vector<unsigned char> zeros(rowBytes * bandRows, 0);
    GLint oldAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // the zero rows are tightly packed
    for (int row = 0; row < height; row += bandRows) {
        const int rows = std::min(bandRows, height - row);
        glTexSubImage2D(target, 0, x, y + row, width, rows, glFormat, GL_UNSIGNED_BYTE, zeros.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
}

void tkDisableArbTex() { usingArbTex = false; }
void tkEnableArbTex() { usingArbTex = true; }
bool tkGetUsingArbTex() { return usingArbTex; }

void tkTexture::createStorage(int width, int height, int glFormat) {
    // Dropped before the checks, so each failure below leaves this texture empty. Copies holding
    // the old storage keep it.
    storage_.reset();
    if (glFormat != GL_RGB && glFormat != GL_RGBA) {
        tkLog(TK_LOG_ERROR, "tkTexture::allocate(): unsupported format " + tkToString(glFormat));
        return;
    }
    const GLenum target = usingArbTex ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D;
    // Rectangle textures take the exact size; GL_TEXTURE_2D is rounded up, so 300 x 200 gets 512 x
    // 256. The limit below is checked against these rounded sides.
    const long long storageWidth = usingArbTex ? width : nextPowerOfTwo(width);
    const long long storageHeight = usingArbTex ? height : nextPowerOfTwo(height);
    GLint maxSize = 0;
    glGetIntegerv(target == GL_TEXTURE_2D ? GL_MAX_TEXTURE_SIZE : GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB, &maxSize);
    if (width <= 0 || height <= 0 || storageWidth > maxSize || storageHeight > maxSize) {
        tkLog(TK_LOG_ERROR, "tkTexture::allocate(): cannot allocate " + tkToString(width) + " x " +
                                tkToString(height));
        return;
    }

    auto storage = std::make_shared<Storage>();
    storage->target = target;
    storage->glFormat = glFormat;
    storage->width = width;
    storage->height = height;
    storage->storageWidth = static_cast<int>(storageWidth);
    storage->storageHeight = static_cast<int>(storageHeight);
    glGenTextures(1, &storage->id);
    glBindTexture(target, storage->id);
    // Reserves memory without defining its contents; allocate() zeroes it and loadData() fills it.
    glTexImage2D(target, 0, glFormat, storage->storageWidth, storage->storageHeight, 0, glFormat,
                 GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter of GL_TEXTURE_2D expects mipmaps, and without them the texture
    // would be incomplete.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Edge clamping is valid for both targets, while rectangle textures reject repeating wrap
    // modes.
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(target, 0);
    storage_ = storage;
}

void tkTexture::allocate(int width, int height, int glFormat) {
    createStorage(width, height, glFormat);
    if (!storage_) return;
    // Storage starts transparent black rather than undefined.
    glBindTexture(storage_->target, storage_->id);
    tkClearTextureRegion(storage_->target, glFormat, 0, 0, storage_->storageWidth, storage_->storageHeight);
    glBindTexture(storage_->target, 0);
}

void tkTexture::loadData(const unsigned char* pixels, int width, int height, int glFormat) {
    loadData(pixels, width, height, glFormat, static_cast<GLenum>(glFormat), 1);
}

void tkTexture::loadData(const unsigned char* pixels, int width, int height, int glFormat, GLenum pixelFormat,
                         int rowAlignment) {
    // The same size and format reuse the storage, so the new pixels also reach every copy sharing
    // it. Any difference gives this texture storage of its own.
    const bool replaced =
        !storage_ || storage_->width != width || storage_->height != height || storage_->glFormat != glFormat;
    if (replaced && pixels == nullptr) {
        allocate(width, height, glFormat);
        return;
    }
    if (replaced) createStorage(width, height, glFormat);
    // Null pixels with matching storage change nothing: the old image stays.
    if (!storage_ || pixels == nullptr) return;

    glBindTexture(storage_->target, storage_->id);
    GLint oldAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, rowAlignment);
    glTexSubImage2D(storage_->target, 0, 0, 0, width, height, pixelFormat, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    // For a 300 x 200 image in 512 x 256 storage this clears 212 x 200 on the right and 512 x 56
    // below, so linear filtering at the image's edge blends with zeros, not undefined texels.
    // Reused storage had its padding cleared when it was made.
    if (replaced) {
        // Only the padding: right of the image, then every row below it.
        tkClearTextureRegion(storage_->target, glFormat, width, 0, storage_->storageWidth - width, height);
        tkClearTextureRegion(storage_->target, glFormat, 0, height, storage_->storageWidth,
                             storage_->storageHeight - height);
    }
    glBindTexture(storage_->target, 0);
}

void tkTexture::clear() { storage_.reset(); }

void tkTexture::bind() const {
    if (!storage_) return;
    glEnable(storage_->target);
    glBindTexture(storage_->target, storage_->id);
}

// Works on the storage held now, so clearing or replacing it between bind() and unbind() can leave
// the earlier target enabled.
void tkTexture::unbind() const {
    if (!storage_) return;
    glBindTexture(storage_->target, 0);
    glDisable(storage_->target);
}

bool tkTexture::isAllocated() const { return storage_ != nullptr; }
bool tkTexture::bAllocated() const { return isAllocated(); }
// The image's size without padding. On a padded GL_TEXTURE_2D the image ends at width / storage
// width, such as 300 / 512, not at 1.
float tkTexture::getWidth() const { return storage_ ? static_cast<float>(storage_->width) : 0.f; }
float tkTexture::getHeight() const { return storage_ ? static_cast<float>(storage_->height) : 0.f; }
GLuint tkTexture::getTextureId() const { return storage_ ? storage_->id : 0; }
GLenum tkTexture::getTextureTarget() const {
    if (storage_) return storage_->target;
    // Without storage, the answer is the target the next allocation would use under the current
    // setting.
    return usingArbTex ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D;
}
int tkTexture::getStorageWidth() const { return storage_ ? storage_->storageWidth : 0; }
int tkTexture::getStorageHeight() const { return storage_ ? storage_->storageHeight : 0; }
