// tkLoadImage: decodes an image file with FreeImage into a tkTexture.
#include <FreeImage.h>
#include <sys/stat.h>

#include "tkDataPath.h"
#include "tkLog.h"
#include "tkTexture.h"

namespace {
bool libraryInitialised = false;

// A null message becomes an empty string, since building a std::string from a null pointer is
// undefined.
void logFreeImageMessage(FREE_IMAGE_FORMAT, const char* message) {
    tkLog(TK_LOG_WARNING, std::string("FreeImage: ") + (message ? message : ""));
}

// Runs on the first load that gets past the file check. The flag keeps later loads from
// initialising again and tells tkReleaseImageLibrary() whether there is anything to undo.
void ensureLibrary() {
    if (libraryInitialised) return;
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(logFreeImageMessage);
    libraryInitialised = true;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FREE_IMAGE_FORMAT detectFormat(const std::string& path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    // The file's signature decides first, and its name is the fallback for formats without one. A
    // format FreeImage knows but cannot read is folded into FIF_UNKNOWN, so the caller has one
    // value to test.
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format != FIF_UNKNOWN && !FreeImage_FIFSupportsReading(format)) format = FIF_UNKNOWN;
    return format;
}

// 32 bits when the image carries alpha, 24 otherwise, the top row first; a bitmap
// already of that depth is only flipped. Takes `decoded`; null when it fails.
FIBITMAP* toUploadLayout(FIBITMAP* decoded, bool& hasAlpha) {
    hasAlpha = FreeImage_IsTransparent(decoded) || FreeImage_GetBPP(decoded) == 32;
    FIBITMAP* bitmap = decoded;
    // The pixel type is tested as well as the depth, because a bitmap of single floats also
    // reports 32 bits per pixel. Conversion yields a separate bitmap, so `decoded` is unloaded
    // here whether or not it worked.
    if (FreeImage_GetImageType(decoded) != FIT_BITMAP || FreeImage_GetBPP(decoded) != (hasAlpha ? 32u : 24u)) {
        bitmap = hasAlpha ? FreeImage_ConvertTo32Bits(decoded) : FreeImage_ConvertTo24Bits(decoded);
        FreeImage_Unload(decoded);
    }
    if (bitmap != nullptr && !FreeImage_FlipVertical(bitmap)) {
        FreeImage_Unload(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

// FreeImage's rows go to GL as they are: in its channel order (blue first on
// little-endian machines) and padded to 4 bytes.
constexpr bool blueFirst = FI_RGBA_RED == 2;
constexpr int freeImageRowAlignment = 4;

bool fail(const std::string& path, const std::string& reason) {
    tkLog(TK_LOG_ERROR, "tkLoadImage(): couldn't load image from \"" + path + "\": " + reason);
    return false;
}
}  // namespace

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
    if (bitmap == nullptr) return fail(fullPath, "cannot convert the image");

    const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    const size_t rowBytes = static_cast<size_t>(width) * (hasAlpha ? 4 : 3);
    // Rounds the row up to a multiple of 4: 5 RGB pixels take 15 bytes, and (15 + 3) / 4 * 4 gives
    // 16. A pitch other than this would make GL read each following row from the wrong offset.
    const size_t alignedRowBytes = (rowBytes + freeImageRowAlignment - 1) / freeImageRowAlignment * freeImageRowAlignment;
    if (width <= 0 || height <= 0 || FreeImage_GetPitch(bitmap) != alignedRowBytes) {
        FreeImage_Unload(bitmap);
        return fail(fullPath, width <= 0 || height <= 0 ? "empty image" : "unexpected row layout");
    }

    // Fresh storage, so copies taken from this texture before keep their image.
    const int glFormat = hasAlpha ? GL_RGBA : GL_RGB;
    const GLenum pixelFormat = hasAlpha ? (blueFirst ? GL_BGRA : GL_RGBA) : (blueFirst ? GL_BGR : GL_RGB);
    // Failures above return before this point and leave the old image in place; from here on it is
    // gone. With no storage left, loadData() makes a new one even when the size and format are
    // unchanged.
    texture.clear();
    texture.loadData(FreeImage_GetBits(bitmap), width, height, glFormat, pixelFormat, freeImageRowAlignment);
    // glTexSubImage2D has copied the pixels by the time loadData() returns, so the bitmap can go.
    FreeImage_Unload(bitmap);
    // loadData() returns nothing; missing storage is how a refused size shows.
    if (!texture.isAllocated()) return fail(fullPath, "no texture storage");
    return true;
}

void tkReleaseImageLibrary() {
    if (!libraryInitialised) return;
    FreeImage_DeInitialise();
    libraryInitialised = false;
}
