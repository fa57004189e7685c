/*
 * Writes small images to a temporary folder, loads them with tkLoadImage and compares the texture
 * read back from OpenGL with the source pixels. The fixture turns rectangle textures off for each
 * test, because the read-back helpers bind GL_TEXTURE_2D and the expected storage sides are powers
 * of two. Files named through path() are recorded, which lets TearDown delete them before it
 * removes the folder. Refused files are checked by their error line, the false result and a
 * texture that still has no storage.
 */
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tkTestGL.h"
#include "tkTexture.h"

namespace {
// Four bytes with no padding between them, so glGetTexImage can write GL_RGBA bytes straight into
// a vector of these.
struct Rgba {
    unsigned char r, g, b, a;
};

// A 3 x 2 image, top row first.
const Rgba kImage[2][3] = {
    {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}},
    {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 64}},
};

class ImageTest : public GLTest {
protected:
    // The base set-up comes first because it makes the OpenGL context current. mkdtemp replaces
    // the X's in `pattern` itself, so `folder` is copied from it afterwards.
    void SetUp() override {
        GLTest::SetUp();
        tkDisableArbTex();
        char pattern[] = "/tmp/tkImageTestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    // rmdir removes only empty folders, so the files go first. Names that were recorded but never
    // written, and dir.png where a test did not make it, just fail to delete without harm.
    void TearDown() override {
        for (const std::string& f : written) std::remove(f.c_str());
        rmdir((folder + "/dir.png").c_str());
        rmdir(folder.c_str());
        tkEnableArbTex();
    }

    // Only records the name for TearDown and creates nothing. The result is a copy, so it stays
    // valid when `written` grows.
    std::string path(const std::string& name) {
        written.push_back(folder + "/" + name);
        return written.back();
    }

    // Writes the test image with FreeImage, 24 or 32 bits, under any file name.
    std::string writeImage(const std::string& name, FREE_IMAGE_FORMAT format, int bpp) {
        FIBITMAP* bitmap = FreeImage_Allocate(3, 2, bpp);
        for (int row = 0; row < 2; ++row) {
            BYTE* line = FreeImage_GetScanLine(bitmap, 1 - row);  // FreeImage stores bottom-up
            for (int x = 0; x < 3; ++x) {
                // A pixel takes 3 or 4 bytes. The FI_RGBA_ constants give each channel's offset in
                // FreeImage's own byte order, which varies by platform.
                BYTE* px = line + x * (bpp / 8);
                px[FI_RGBA_RED] = kImage[row][x].r;
                px[FI_RGBA_GREEN] = kImage[row][x].g;
                px[FI_RGBA_BLUE] = kImage[row][x].b;
                if (bpp == 32) px[FI_RGBA_ALPHA] = kImage[row][x].a;
            }
        }
        const std::string file = path(name);
        // ASSERT_TRUE cannot be used in a function that returns a value; with EXPECT_TRUE a failed
        // save still reaches the unload below.
        EXPECT_TRUE(FreeImage_Save(format, bitmap, file.c_str(), 0));
        FreeImage_Unload(bitmap);
        return file;
    }

    std::string writeBytes(const std::string& name, const std::string& bytes) {
        const std::string file = path(name);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the name is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    static std::string readBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Loads and expects an error line, a false result and the texture left as it was.
    void expectRefused(const std::string& file) {
        SCOPED_TRACE(file);
        tkTexture t;
        testing::internal::CaptureStderr();
        const bool loaded = tkLoadImage(t, file);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(t.isAllocated());
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // output begins with the prefix.
        EXPECT_EQ(err.rfind("TK: TK_LOG_ERROR: ", 0), 0u) << err;
        EXPECT_NE(err.find(file), std::string::npos) << err;
    }

    std::string folder;
    std::vector<std::string> written;
};

// Returns the whole storage, padding included, so rows are getStorageWidth() texels apart, not
// getWidth().
std::vector<Rgba> readStorage(const tkTexture& t) {
    std::vector<Rgba> pixels(static_cast<size_t>(t.getStorageWidth()) * t.getStorageHeight());
    glBindTexture(GL_TEXTURE_2D, t.getTextureId());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

GLint internalFormat(const tkTexture& t) {
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, t.getTextureId());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glBindTexture(GL_TEXTURE_2D, 0);
    return format;
}

// `alpha` decides both the internal format expected and whether the source alpha must survive.
struct FormatCase {
    const char* name;
    FREE_IMAGE_FORMAT format;
    int bpp;
    bool alpha;
};

// Each file is detected by its content first: the ".dat" and mis-named files too.
const FormatCase kFormats[] = {
    {"rgb.png", FIF_PNG, 24, false},  {"rgba.png", FIF_PNG, 32, true}, {"rgb.bmp", FIF_BMP, 24, false},
    {"rgba.tga", FIF_TARGA, 32, true}, {"rgb.dat", FIF_PNG, 24, false}, {"really-png.bmp", FIF_PNG, 32, true},
};
}  // namespace

TEST_F(ImageTest, ThreeByTwoImageLandsTopRowFirstInPowerOfTwoStorage) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        const std::string file = writeImage(c.name, c.format, c.bpp);
        tkTexture t;
        ASSERT_TRUE(tkLoadImage(t, file));
        EXPECT_EQ(t.getWidth(), 3.f);
        EXPECT_EQ(t.getHeight(), 2.f);
        EXPECT_EQ(t.getTextureTarget(), GLenum(GL_TEXTURE_2D));
        ASSERT_EQ(t.getStorageWidth(), 4);
        ASSERT_EQ(t.getStorageHeight(), 2);
        EXPECT_EQ(internalFormat(t), c.alpha ? GL_RGBA : GL_RGB);
        const std::vector<Rgba> pixels = readStorage(t);
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < 3; ++x) {
                SCOPED_TRACE(testing::Message() << "row " << row << " x " << x);
                // The 3-texel rows sit in storage 4 wide: row 1, x 2 is index 6.
                const Rgba got = pixels[row * 4 + x];
                const Rgba want = kImage[row][x];
                EXPECT_EQ(got.r, want.r);
                EXPECT_EQ(got.g, want.g);
                EXPECT_EQ(got.b, want.b);
                // Storage without an alpha channel reads back as opaque.
                EXPECT_EQ(got.a, c.alpha ? want.a : 255);
            }
        }
    }
}

TEST_F(ImageTest, WidthNeedingRowPaddingLandsWithoutItsPadding) {
    // Five 24-bit pixels are 15 bytes a row, which FreeImage pads to 16.
    FIBITMAP* bitmap = FreeImage_Allocate(5, 3, 24);
    for (int y = 0; y < 3; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, 2 - y);
        for (int x = 0; x < 5; ++x) {
            // Each channel depends on the position, so a shifted row shows up. The largest red is
            // 10 * 4 + 100 * 2 = 240, which still fits a byte.
            line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(10 * x + 100 * y);
            line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(x);
            line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(y);
        }
    }
    const std::string file = path("padded.png");
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, file.c_str(), 0));
    FreeImage_Unload(bitmap);

    tkTexture t;
    ASSERT_TRUE(tkLoadImage(t, file));
    ASSERT_EQ(t.getStorageWidth(), 8);
    ASSERT_EQ(t.getStorageHeight(), 4);
    const std::vector<Rgba> pixels = readStorage(t);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
            EXPECT_EQ(pixels[y * 8 + x].r, 10 * x + 100 * y);
            EXPECT_EQ(pixels[y * 8 + x].g, x);
            EXPECT_EQ(pixels[y * 8 + x].b, y);
        }
    }
}

TEST_F(ImageTest, LoadingReplacesStorageWithoutTouchingEarlierCopies) {
    tkTexture t;
    ASSERT_TRUE(tkLoadImage(t, writeImage("first.png", FIF_PNG, 24)));
    // This copy shares the first texture and must keep it alive when `t` moves to a new one.
    const tkTexture earlier = t;
    const unsigned char grey[] = {9, 9, 9};
    tkTexture single;
    single.loadData(grey, 1, 1, GL_RGB);
    ASSERT_TRUE(tkLoadImage(t, writeImage("second.png", FIF_PNG, 32)));
    EXPECT_NE(t.getTextureId(), earlier.getTextureId());
    EXPECT_EQ(readStorage(earlier)[0].a, 255);
    // Texel 1 has alpha 128 only in the 32-bit file; from the 24-bit one it would read 255.
    EXPECT_EQ(readStorage(t)[1].a, 128);
}

TEST_F(ImageTest, MissingBrokenAndNonImageFilesAreRefused) {
    const std::string png = readBytes(writeImage("good.png", FIF_PNG, 24));
    // The corruption below starts at byte 40, so the file must reach past it.
    ASSERT_GT(png.size(), 40u);
    expectRefused(folder + "/absent.png");
    expectRefused(writeBytes("empty.png", ""));
    expectRefused(writeBytes("text.png", "this is not an image at all"));
    expectRefused(writeBytes("unknown.xyz", "still not an image"));
    expectRefused(writeBytes("truncated.png", png.substr(0, png.size() / 2)));
    // Eight bytes are just the PNG signature, with no chunk after it.
    expectRefused(writeBytes("header-only.png", png.substr(0, 8)));
    std::string flipped = png;
    // The signature and the IHDR chunk fill the first 33 bytes and stay intact, so the file still
    // looks like a PNG and only later data is damaged.
    for (size_t i = 40; i < flipped.size(); ++i) flipped[i] = static_cast<char>(~flipped[i]);
    expectRefused(writeBytes("corrupt.png", flipped));
    ASSERT_EQ(mkdir((folder + "/dir.png").c_str(), 0700), 0);
    expectRefused(folder + "/dir.png");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ImageTest, RelativeNamesResolveInTheDataFolder) {
    tkTexture t;
    testing::internal::CaptureStderr();
    // The file need not exist: the error line names the path that was tried, which shows how the
    // name was resolved.
    EXPECT_FALSE(tkLoadImage(t, "no-such-texture.png"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("../../../data/no-such-texture.png"), std::string::npos) << err;
}

TEST_F(ImageTest, FailedLoadKeepsTheTexturesImage) {
    tkTexture t;
    ASSERT_TRUE(tkLoadImage(t, writeImage("kept.png", FIF_PNG, 24)));
    const GLuint id = t.getTextureId();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(tkLoadImage(t, writeBytes("bad.png", "garbage")));
    // Ends the capture and drops the expected error line.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.getTextureId(), id);
    EXPECT_EQ(t.getWidth(), 3.f);
}
