// tkLoadImage: decodes an image file with FreeImage into a tkTexture.
#include <FreeImage.h>
#include <sys/stat.h>

#include <vector>

#include "tkDataPath.h"
#include "tkLog.h"
#include "tkTexture.h"

namespace {
bool libraryInitialised = false;

// The std::string argument selects the plain-text tkLog, so a percent sign in the message is not
// read as a format.
void logFreeImageMessage(FREE_IMAGE_FORMAT, const char* message) {
    tkLog(TK_LOG_WARNING, std::string("FreeImage: ") + (message ? message : ""));
}

// Called before each decode; the flag makes repeats return at once, and tkReleaseImageLibrary
// clears it so that a later load starts the library again.
void ensureLibrary() {
    if (libraryInitialised) return;
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(logFreeImageMessage);
    libraryInitialised = true;
}

// stat() alone would also accept a folder, hence the type test; links are followed to their
// target.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file's content decides first and its name is the fallback. A known format that FreeImage
// cannot read counts as unknown, so the caller has one case to test.
FREE_IMAGE_FORMAT detectFormat(const std::string& path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format != FIF_UNKNOWN && !FreeImage_FIFSupportsReading(format)) format = FIF_UNKNOWN;
    return format;
}

// 32 bits when the image carries alpha, 24 otherwise; the top row first.
FIBITMAP* toUploadLayout(FIBITMAP* decoded, bool& hasAlpha) {
    // The first test also catches transparency outside an alpha channel, such as a transparent
    // palette entry.
    hasAlpha = FreeImage_IsTransparent(decoded) || FreeImage_GetBPP(decoded) == 32;
    FIBITMAP* converted = hasAlpha ? FreeImage_ConvertTo32Bits(decoded) : FreeImage_ConvertTo24Bits(decoded);
    if (converted != nullptr && !FreeImage_FlipVertical(converted)) {
        FreeImage_Unload(converted);
        converted = nullptr;
    }
    // A new bitmap or null; the caller still owns `decoded` and must unload both.
    return converted;
}

// Tightly packed RGB(A) rows out of FreeImage's padded, possibly BGR(A) rows.
std::vector<unsigned char> packRows(FIBITMAP* bitmap, int channels) {
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    // Widening the first factor keeps the product out of int range limits. A 3 by 2 RGB image
    // takes 18 bytes here, while FreeImage pads each 9-byte row to 12.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * channels);
    unsigned char* out = pixels.data();
    for (int y = 0; y < height; ++y) {
        // Asking for every row's start skips the padding at the end of the row before.
        const BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            // The FI_RGBA_ offsets follow the platform's byte order, so the output is red first
            // either way.
            const BYTE* in = row + x * channels;
            *out++ = in[FI_RGBA_RED];
            *out++ = in[FI_RGBA_GREEN];
            *out++ = in[FI_RGBA_BLUE];
            if (channels == 4) *out++ = in[FI_RGBA_ALPHA];
        }
    }
    return pixels;
}

// Returns false so that a caller can log and leave in one statement.
bool fail(const std::string& path, const std::string& reason) {
    tkLog(TK_LOG_ERROR, "tkLoadImage(): couldn't load image from \"" + path + "\": " + reason);
    return false;
}
}  // namespace

// The texture is touched only after decoding and packing have succeeded, so a bad file leaves its
// earlier image in place.
bool tkLoadImage(tkTexture& texture, const std::string& path) {
    const std::string fullPath = tkToDataPath(path);
    if (!isRegularFile(fullPath)) return fail(fullPath, "not a readable file");
    ensureLibrary();
    const FREE_IMAGE_FORMAT format = detectFormat(fullPath);
    if (format == FIF_UNKNOWN) return fail(fullPath, "unknown image format");

    FIBITMAP* decoded = FreeImage_Load(format, fullPath.c_str(), 0);
    if (decoded == nullptr) return fail(fullPath, "cannot decode the file");
    bool hasAlpha = false;
    FIBITMAP* bitmap = toUploadLayout(decoded, hasAlpha);
    // Unloaded before the null check, so a failed conversion does not leak it.
    FreeImage_Unload(decoded);
    if (bitmap == nullptr) return fail(fullPath, "cannot convert the image");

    const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    const std::vector<unsigned char> pixels = packRows(bitmap, hasAlpha ? 4 : 3);
    // `pixels` is a separate copy, so the bitmap can go before the size check and its early
    // return.
    FreeImage_Unload(bitmap);
    if (width <= 0 || height <= 0) return fail(fullPath, "empty image");

    // Fresh storage, so copies taken from this texture before keep their image.
    const int glFormat = hasAlpha ? GL_RGBA : GL_RGB;
    texture.allocate(width, height, glFormat);
    texture.loadData(pixels.data(), width, height, glFormat);
    if (!texture.isAllocated()) return fail(fullPath, "no texture storage");
    return true;
}

// Does nothing if no load got as far as starting the library, or if it was already released.
void tkReleaseImageLibrary() {
    if (!libraryInitialised) return;
    FreeImage_DeInitialise();
    libraryInitialised = false;
}
