#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "tkTestContext.h"
#include "tkTestGL.h"
#include "tkTexture.h"

namespace {
class TextureTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        tkDisableArbTex();
    }
    void TearDown() override { tkEnableArbTex(); }
};

// Reads a whole level-0 texture as RGBA rows, bottom of storage last.
std::vector<unsigned char> readTexture(const tkTexture& t) {
    // The buffer starts as 7s, so texels that were never written cannot pass for black padding or
    // full colour.
    std::vector<unsigned char> pixels(static_cast<size_t>(t.getStorageWidth()) * t.getStorageHeight() * 4, 7);
    glBindTexture(t.getTextureTarget(), t.getTextureId());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(t.getTextureTarget(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(t.getTextureTarget(), 0);
    return pixels;
}

// Rows are 9 bytes with nothing between them. Under OpenGL's default 4-byte row alignment the
// second row would be read from byte 12 instead of byte 9.
const unsigned char kRgb3x2[] = {
    255, 0, 0,   0, 255, 0,   0, 0, 255,    // top row
    10, 20, 30,  40, 50, 60,  70, 80, 90,   // bottom row
};
}  // namespace

TEST_F(TextureTest, DefaultHasNoStorage) {
    const tkTexture t;
    EXPECT_FALSE(t.isAllocated());
    EXPECT_FALSE(t.bAllocated());
    EXPECT_EQ(t.getWidth(), 0.f);
    EXPECT_EQ(t.getTextureId(), 0u);
    t.bind();  // harmless without storage
    t.unbind();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The storage sides hold the expected result; cases that must allocate nothing leave them 0.
struct StorageCase {
    int width, height, storageWidth, storageHeight;
};

TEST_F(TextureTest, StorageSidesRiseToThePowerOfTwo) {
    // Each side is rounded on its own: 5 x 17 becomes 8 x 32. Sides that are already powers of
    // two, such as 1 and 64, must stay, while 65 goes up to 128.
    const StorageCase cases[] = {{3, 2, 4, 2}, {1, 1, 1, 1}, {5, 17, 8, 32}, {64, 64, 64, 64}, {65, 3, 128, 4}};
    for (const StorageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        tkTexture t;
        t.allocate(c.width, c.height, GL_RGB);
        ASSERT_TRUE(t.isAllocated());
        EXPECT_EQ(t.getTextureTarget(), GLenum(GL_TEXTURE_2D));
        EXPECT_EQ(t.getWidth(), float(c.width));
        EXPECT_EQ(t.getHeight(), float(c.height));
        glBindTexture(GL_TEXTURE_2D, t.getTextureId());
        GLint w = 0, h = 0;
        // The size is asked from OpenGL as well as from the getters, so the two cannot disagree
        // unnoticed.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(w, c.storageWidth);
        EXPECT_EQ(h, c.storageHeight);
        EXPECT_EQ(t.getStorageWidth(), c.storageWidth);
        EXPECT_EQ(t.getStorageHeight(), c.storageHeight);
    }
}

TEST_F(TextureTest, ImageSitsAtTheStorageOriginTopRowFirst) {
    tkTexture t;
    t.loadData(kRgb3x2, 3, 2, GL_RGB);
    ASSERT_TRUE(t.isAllocated());
    const std::vector<unsigned char> pixels = readTexture(t);
    ASSERT_EQ(pixels.size(), 4u * 2 * 4);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            // Storage steps four texels a row at 4 bytes each, the source three pixels at 3 bytes
            // each. Row 1, column 2 is therefore byte 24 here and byte 15 in the table.
            const unsigned char* got = &pixels[(row * 4 + column) * 4];
            const unsigned char* want = &kRgb3x2[(row * 3 + column) * 3];
            EXPECT_EQ(got[0], want[0]);
            EXPECT_EQ(got[1], want[1]);
            EXPECT_EQ(got[2], want[2]);
            EXPECT_EQ(got[3], 255);
        }
        // The padding column beyond the image is black.
        EXPECT_EQ(pixels[(row * 4 + 3) * 4 + 0], 0);
    }
}

// Rows in another channel order and padded: blue first, each 3-texel row of 9 bytes
// padded to 12, as FreeImage hands over its images.
TEST_F(TextureTest, PaddedBlueFirstRowsLandAsTheSameImage) {
    const unsigned char bgrPadded[] = {
        0, 0, 255,   0, 255, 0,   255, 0, 0,    99, 99, 99,  // top row, then 3 padding bytes
        30, 20, 10,  60, 50, 40,  90, 80, 70,   99, 99, 99,
    };
    tkTexture t;
    t.loadData(bgrPadded, 3, 2, GL_RGB, GL_BGR, 4);
    ASSERT_TRUE(t.isAllocated());
    const std::vector<unsigned char> pixels = readTexture(t);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(pixels[(row * 4 + column) * 4 + c], kRgb3x2[(row * 3 + column) * 3 + c])
                    << "row " << row << " column " << column << " channel " << c;
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);  // the caller's, restored
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureTest, LinearFilteringAndEdgeClamping) {
    // The order matters: the fixture starts with rectangle textures off, and the loop only ever
    // turns them on.
    for (const bool arb : {false, true}) {
        if (arb) tkEnableArbTex();
        tkTexture t;
        t.allocate(3, 2, GL_RGBA);
        const GLenum target = t.getTextureTarget();
        EXPECT_EQ(target, GLenum(arb ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D));
        glBindTexture(target, t.getTextureId());
        GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
        glGetTexParameteriv(target, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(target, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexParameteriv(target, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(target, GL_TEXTURE_WRAP_T, &wrapT);
        glBindTexture(target, 0);
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
        // Clamping to the edge works for both targets, whereas rectangle textures do not accept
        // the repeating mode that 2D textures start with.
        EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
        EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
    }
}

TEST_F(TextureTest, RectangleTexturesBeforeDisablingArbKeepTheImageSize) {
    tkEnableArbTex();
    tkTexture t;
    t.loadData(kRgb3x2, 3, 2, GL_RGB);
    ASSERT_TRUE(t.isAllocated());
    EXPECT_EQ(t.getTextureTarget(), GLenum(GL_TEXTURE_RECTANGLE_ARB));
    EXPECT_EQ(t.getStorageWidth(), 3);
    EXPECT_EQ(t.getStorageHeight(), 2);
    const std::vector<unsigned char> pixels = readTexture(t);
    EXPECT_EQ(pixels[0], 255);       // top-left red
    // Storage is exactly three texels wide here, so the second row starts at texel 3, not at 4 as
    // in power-of-two storage.
    EXPECT_EQ(pixels[3 * 4 + 0], 10);  // bottom row first pixel
}

TEST_F(TextureTest, CopyOutlivesTheOriginalAndTheLastCopyDeletes) {
    GLuint id = 0;
    tkTexture survivor;
    {
        // The original and the second copy end with this block, which leaves the survivor as the
        // only owner of the name.
        tkTexture original;
        original.loadData(kRgb3x2, 3, 2, GL_RGB);
        id = original.getTextureId();
        ASSERT_NE(id, 0u);
        survivor = original;
        tkTexture second(original);
        EXPECT_EQ(second.getTextureId(), id);
    }
    EXPECT_TRUE(glIsTexture(id));
    EXPECT_TRUE(survivor.isAllocated());
    EXPECT_EQ(survivor.getTextureId(), id);
    // A valid name alone does not prove that the image survived, so its first texel is read too.
    EXPECT_EQ(readTexture(survivor)[0], 255);
    survivor.clear();
    EXPECT_FALSE(survivor.isAllocated());
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(TextureTest, ReallocatingOneCopyLeavesTheOthersImage) {
    tkTexture a;
    a.loadData(kRgb3x2, 3, 2, GL_RGB);
    const tkTexture b = a;
    // A shared texture must get a new name when it is allocated again; resizing it in place would
    // change b's image as well.
    a.allocate(8, 8, GL_RGBA);
    EXPECT_NE(a.getTextureId(), b.getTextureId());
    EXPECT_EQ(b.getWidth(), 3.f);
    EXPECT_EQ(readTexture(b)[0], 255);
}

TEST_F(TextureTest, BindEnablesTheTargetAndUnbindDisablesIt) {
    tkTexture t;
    t.allocate(2, 2, GL_RGB);
    t.bind();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), t.getTextureId());
    t.unbind();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// The cases cover a zero side, a negative side and sides too large to round up. 1 << 20 is already
// a power of two and fits an int, so that case tests a limit on size and not the rounding.
TEST_F(TextureTest, ImpossibleSizesAllocateNothing) {
    // Sides past 2^30 have no power of two within an int.
    const StorageCase cases[] = {{0, 2, 0, 0},         {3, -1, 0, 0},       {1 << 20, 1, 0, 0},
                                 {(1 << 30) + 1, 1, 0, 0}, {1, INT_MAX, 0, 0}, {INT_MAX, INT_MAX, 0, 0}};
    for (const StorageCase& c : cases) {
        testing::internal::CaptureStderr();
        tkTexture t;
        t.allocate(c.width, c.height, GL_RGB);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(t.isAllocated());
        EXPECT_NE(err.find("TK: TK_LOG_ERROR: "), std::string::npos);
    }
    // An error here would mean that a refused size had still upset OpenGL.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The image lands on top of zeroed padding in large storage. This driver zeroes new
// storage on its own, so the clear itself is tested on patterned storage below.
TEST_F(TextureTest, PaddingOfLargeStorageIsAllZero) {
    const int width = 600, height = 700;  // storage 1024 x 1024
    const std::vector<unsigned char> white(size_t(width) * height * 3, 255);
    tkTexture t;
    t.loadData(white.data(), width, height, GL_RGB);
    ASSERT_EQ(t.getStorageWidth(), 1024);
    ASSERT_EQ(t.getStorageHeight(), 1024);
    const std::vector<unsigned char> pixels = readTexture(t);
    int wrong = 0;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) {
            const unsigned char want = x < width && y < height ? 255 : 0;
            for (int c = 0; c < 3; ++c) wrong += pixels[(size_t(y) * 1024 + x) * 4 + c] != want;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Storage filled with a pattern first, so that only the clear can zero it: every
// band, the last partial one too, with bands from less than a row to more than the
// whole storage.
TEST_F(TextureTest, ClearZeroesEveryBandOfPatternedStorage) {
    struct BandCase {
        int width, height, glFormat;
        size_t bandBytes;
    };
    const BandCase cases[] = {
        {1024, 1024, GL_RGB, tkTextureClearBandBytes},  // 341 rows a band; the fourth band 1 row
        {16, 16, GL_RGB, 16 * 3 * 3},                    // 3 rows a band; the last 1 row
        {16, 16, GL_RGBA, 10},                           // less than a row: a row a band
        {2, 2, GL_RGB, tkTextureClearBandBytes},         // one band, more than the storage
        {1, 4, GL_RGB, 3 * 3},                           // 3-byte rows, unaligned to 4
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", bands of " << c.bandBytes);
        tkTexture t;
        t.allocate(c.width, c.height, c.glFormat);
        ASSERT_EQ(t.getStorageWidth(), c.width);
        ASSERT_EQ(t.getStorageHeight(), c.height);
        const int channels = c.glFormat == GL_RGBA ? 4 : 3;
        const std::vector<unsigned char> pattern(size_t(c.width) * c.height * channels, 0xA5);
        glBindTexture(GL_TEXTURE_2D, t.getTextureId());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, c.width, c.height, c.glFormat, GL_UNSIGNED_BYTE, pattern.data());
        ASSERT_EQ(readTexture(t)[0], 0xA5);

        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // the clear must not depend on the caller's
        glBindTexture(GL_TEXTURE_2D, t.getTextureId());
        tkClearTextureRegion(GL_TEXTURE_2D, c.glFormat, 0, 0, c.width, c.height, c.bandBytes);
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 4);

        const std::vector<unsigned char> pixels = readTexture(t);
        int notZero = 0;
        for (size_t texel = 0; texel < size_t(c.width) * c.height; ++texel)
            for (int k = 0; k < channels; ++k) notZero += pixels[texel * 4 + k] != 0;
        EXPECT_EQ(notZero, 0);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The padding of a fresh image is cleared as two regions beside and below it: a
// region clear reaches every texel of its own rectangle and none outside it.
TEST_F(TextureTest, ClearZeroesItsRegionAndNothingElse) {
    struct RegionCase {
        int x, y, width, height;
        size_t bandBytes;
    };
    const RegionCase cases[] = {
        {5, 3, 7, 9, 7 * 4 * 2},  // inside, in bands of 2 rows
        {12, 0, 4, 16, 10},       // the right edge, a row a band
        {0, 13, 16, 3, 1 << 20},  // the bottom rows, one band
        {4, 4, 0, 8, 1 << 20},    // empty: nothing
        {4, 4, 8, 0, 1 << 20},
    };
    const int side = 16;
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.x << ", " << c.y);
        tkTexture t;
        t.allocate(side, side, GL_RGBA);
        const std::vector<unsigned char> pattern(size_t(side) * side * 4, 0xA5);
        t.loadData(pattern.data(), side, side, GL_RGBA);
        glBindTexture(GL_TEXTURE_2D, t.getTextureId());
        tkClearTextureRegion(GL_TEXTURE_2D, GL_RGBA, c.x, c.y, c.width, c.height, c.bandBytes);
        const std::vector<unsigned char> pixels = readTexture(t);
        int wrong = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const bool inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
                for (int k = 0; k < 4; ++k) wrong += pixels[(size_t(y) * side + x) * 4 + k] != (inside ? 0 : 0xA5);
            }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureTest, TexturedQuadShowsTheImageWithCoordinatesOverTheWholeStorage) {
    tkTexture t;
    t.loadData(kRgb3x2, 3, 2, GL_RGB);
    // Linear filtering blends a few percent of the neighbour at texel centres.
    // An 80 x 40 quad maps 0..1 onto the 4 x 2 storage: each texel spans 20 x 20 pixels.
    glColor4f(1, 1, 1, 1);
    t.bind();
    glBegin(GL_QUADS);
    // Texture coordinates and positions grow together, so storage row 0, the image's top row, is
    // the one read near y = 100.
    glTexCoord2f(0, 0); glVertex2f(100, 100);
    glTexCoord2f(1, 0); glVertex2f(180, 100);
    glTexCoord2f(1, 1); glVertex2f(180, 140);
    glTexCoord2f(0, 1); glVertex2f(100, 140);
    glEnd();
    t.unbind();
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "texel row " << row << " column " << column);
            // Each read hits the middle of a texel: column 2 covers x from 140 to 160 and is
            // sampled at 150.
            const tkTestPixel p = tkTestReadPixel(110 + 20 * column, 110 + 20 * row);
            // Column 3 is storage padding with no source pixel; the null pointer stands for black
            // in the checks below.
            const unsigned char* want = column < 3 ? &kRgb3x2[(row * 3 + column) * 3] : nullptr;
            EXPECT_NEAR(p.r, want ? want[0] : 0, 16);
            EXPECT_NEAR(p.g, want ? want[1] : 0, 16);
            EXPECT_NEAR(p.b, want ? want[2] : 0, 16);
        }
    }
}

TEST_F(TextureTest, LastCopyGoingWithoutAContextCallsNoGL) {
    auto t = std::make_unique<tkTexture>();
    t->loadData(kRgb3x2, 3, 2, GL_RGB);
    const GLuint id = t->getTextureId();
    // The context goes before the last owner does, so the destructor runs with none current and
    // has to skip the delete.
    tkTestReleaseContext();
    EXPECT_FALSE(tkHasCurrentGLContext());
    t.reset();
    // glIsTexture needs a current context, so it is restored before the name is checked.
    tkTestRestoreContext();
    ASSERT_TRUE(tkHasCurrentGLContext());
    EXPECT_TRUE(glIsTexture(id));  // no delete reached the context
    // The texture outlived its last owner, so the test has to delete it by name.
    glDeleteTextures(1, &id);
}

// The size check's bound is inclusive: the largest side OpenGL takes is allocated,
// and so is one that rounds up to it.
TEST_F(TextureTest, SidesUpToTheLargestOpenGLTakesAllocate) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    for (const int side : {maxSize, maxSize / 2 + 1}) {
        SCOPED_TRACE(side);
        tkTexture t;
        t.allocate(side, 1, GL_RGB);
        ASSERT_TRUE(t.isAllocated());
        EXPECT_EQ(t.getStorageWidth(), maxSize);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
