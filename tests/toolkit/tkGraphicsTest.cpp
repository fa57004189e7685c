/*
 * Tests the toolkit's drawing state and screen view against a live OpenGL context. State calls are
 * checked by reading the values back from OpenGL and from the toolkit's own getters, and drawing
 * is checked by reading single pixels. The fixture puts the blend state at values that no toolkit
 * mode uses, and tests that loop over cases call its SetUp again so that one case can't affect the
 * next. OpenGL state outlives a test, so a test that changes something else, such as the depth
 * function, puts it back itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tkAppRunner.h"
#include "tkGraphics.h"
#include "tkTestGL.h"

namespace {
struct BlendState {
    bool enabled;
    GLint equation, source, destination;
};

// Reads the equation and factors for RGB only; the alpha ones are not compared.
BlendState readBlend() {
    BlendState s{};
    s.enabled = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &s.equation);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.source);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.destination);
    return s;
}

void expectBlend(const BlendState& want) {
    const BlendState got = readBlend();
    EXPECT_EQ(got.enabled, want.enabled);
    EXPECT_EQ(got.equation, want.equation);
    EXPECT_EQ(got.source, want.source);
    EXPECT_EQ(got.destination, want.destination);
}

class GraphicsTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A state no mode sets, so "unchanged" is visible.
        glDisable(GL_BLEND);
        // GL_MAX with these two factors matches none of the expected enabled states below, so a
        // mode that sets only some of the values fails the comparison.
        glBlendEquation(GL_MAX);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    }
};

struct BlendCase {
    tkBlendMode mode;
    BlendState expected;
};

// The last three rows expect the fixture's own state back, which shows that neither the disabled
// mode nor a value outside the enum touches OpenGL. Subtract differs from add only in its
// equation.
const BlendCase kBlendCases[] = {
    {TK_BLENDMODE_ALPHA, {true, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
    {TK_BLENDMODE_ADD, {true, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE}},
    {TK_BLENDMODE_SUBTRACT, {true, GL_FUNC_REVERSE_SUBTRACT, GL_SRC_ALPHA, GL_ONE}},
    {TK_BLENDMODE_MULTIPLY, {true, GL_FUNC_ADD, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA}},
    {TK_BLENDMODE_SCREEN, {true, GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ONE}},
    // No blending state changes, but the mode is recorded.
    {TK_BLENDMODE_DISABLED, {false, GL_MAX, GL_ZERO, GL_SRC_COLOR}},
    {static_cast<tkBlendMode>(6), {false, GL_MAX, GL_ZERO, GL_SRC_COLOR}},
    {static_cast<tkBlendMode>(-1), {false, GL_MAX, GL_ZERO, GL_SRC_COLOR}},
};
}  // namespace

TEST_F(GraphicsTest, EnableBlendModeAppliesAndRecordsEachMode) {
    for (const BlendCase& c : kBlendCases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // Without this reset, blending enabled by an earlier row would still be on when the
        // disabled row expects it off.
        SetUp();
        tkEnableBlendMode(c.mode);
        expectBlend(c.expected);
        EXPECT_EQ(tkGetBlendMode(), c.mode);
    }
}

TEST_F(GraphicsTest, PopStyleReappliesTheLastEnabledBlendModeNotTheSavedOne) {
    tkEnableBlendMode(TK_BLENDMODE_ALPHA);
    tkPushStyle();
    tkEnableBlendMode(TK_BLENDMODE_ADD);
    // Something else changes the GL state behind the toolkit's back.
    glBlendFunc(GL_ZERO, GL_ZERO);
    // Alpha was current at the push and add was enabled later, so getting add back shows which of
    // the two is used. The zeroed factors show that the mode is really applied again and not just
    // remembered.
    tkPopStyle();
    EXPECT_EQ(tkGetBlendMode(), TK_BLENDMODE_ADD);
    expectBlend({true, GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE});
}

TEST_F(GraphicsTest, PopStyleRestoresColourAndBackground) {
    tkSetColor(255, 0, 0, 255);
    tkBackground(10, 20, 30, 40);
    tkPushStyle();
    // Alpha 51 is 0.2 of full, so the later check for alpha 1 fails if the pop restores only red,
    // green and blue.
    tkSetColor(0, 255, 0, 51);
    tkBackground(50, 50, 50, 0);
    EXPECT_EQ(tkGetBackground(), tkFloatColor(50, 50, 50, 0));
    tkPopStyle();
    float color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_FLOAT_EQ(color[0], 1);
    EXPECT_FLOAT_EQ(color[1], 0);
    EXPECT_FLOAT_EQ(color[3], 1);
    EXPECT_EQ(tkGetBackground(), tkFloatColor(10, 20, 30, 40));
}

// Needs an empty style stack, so a test that pushes a style must also pop it.
TEST_F(GraphicsTest, PopWithoutPushIsAnErrorAndChangesNothing) {
    tkSetColor(0, 0, 255);
    testing::internal::CaptureStderr();
    tkPopStyle();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TK: TK_LOG_ERROR: tkPopStyle(): no style was pushed\n");
    float color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_FLOAT_EQ(color[2], 1);
}

// Each channel is divided by 255: 51 gives 0.2 and 102 gives 0.4.
TEST_F(GraphicsTest, SetColorScalesFrom255) {
    tkSetColor(51, 102, 255, 0);
    float color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_FLOAT_EQ(color[0], 0.2f);
    EXPECT_FLOAT_EQ(color[1], 0.4f);
    EXPECT_FLOAT_EQ(color[2], 1);
    EXPECT_FLOAT_EQ(color[3], 0);
    tkSetColor(255, 255, 255);  // alpha defaults to opaque
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_FLOAT_EQ(color[3], 1);
}

TEST_F(GraphicsTest, BackgroundOnlyRecordsTheNextClearColour) {
    tkBackground(255, 0, 0);
    EXPECT_EQ(tkGetBackground(), tkFloatColor(255, 0, 0, 255));
    // The pixel and OpenGL's clear colour both stay black after the call, so the new background
    // sits in the toolkit until a later clear uses it.
    const tkTestPixel p = tkTestReadPixel(5, 5);
    EXPECT_EQ(p.r, 0);
    float clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0);
}

TEST_F(GraphicsTest, PolyModes) {
    EXPECT_EQ(tkGetGLPolyMode(TK_MESH_POINTS), GLenum(GL_POINT));
    EXPECT_EQ(tkGetGLPolyMode(TK_MESH_WIREFRAME), GLenum(GL_LINE));
    EXPECT_EQ(tkGetGLPolyMode(TK_MESH_FILL), GLenum(GL_FILL));
    for (const int unknown : {3, -1, 1000}) {
        // Capture starts anew in each round because GetCapturedStderr also ends it.
        testing::internal::CaptureStderr();
        EXPECT_EQ(tkGetGLPolyMode(static_cast<tkPolyRenderMode>(unknown)), GLenum(GL_FILL));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "TK: TK_LOG_ERROR: tkGetGLPolyMode(): unknown mode " + std::to_string(unknown) + "\n");
    }
}

TEST_F(GraphicsTest, SeparateSpecularLight) {
    tkEnableSeparateSpecularLight();
    GLint control = 0;
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &control);
    EXPECT_EQ(control, GL_SEPARATE_SPECULAR_COLOR);
}

// OpenGL returns matrices column by column: elements 0 to 3 are the image of the x axis, 4 to 7
// that of the y axis, and 12 to 14 the translation.
TEST_F(GraphicsTest, MatrixCallsActOnTheModelView) {
    float before[16], moved[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    tkPushMatrix();
    tkTranslate(10, 20, 30);
    tkRotate(90, 0, 0, 1);
    tkScale(2, 3, 4);
    glGetFloatv(GL_MODELVIEW_MATRIX, moved);
    tkPopMatrix();
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // Exact comparison is right here, since popping brings back the stored matrix and computes
    // nothing.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]);

    // Reference: the same product on an identity matrix.
    glPushMatrix();
    // The screen view's own transform would otherwise be mixed into the numbers below.
    glLoadIdentity();
    tkTranslate(tkVec3f(10, 20, 30));
    tkRotate(90, 0, 0, 1);
    tkScale(2, 3);
    float local[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, local);
    glPopMatrix();
    // Rotation by 90 degrees about z after the scale: x axis -> (0, 2), y axis -> (-3, 0).
    EXPECT_NEAR(local[0], 0, 1e-6);
    // The rotated terms get a tolerance because the sine and cosine of 90 degrees are rounded. The
    // translation was issued first, so neither rotation nor scale changes it and it can be
    // compared exactly.
    EXPECT_NEAR(local[1], 2, 1e-6);
    EXPECT_NEAR(local[4], -3, 1e-6);
    EXPECT_NEAR(local[5], 0, 1e-6);
    EXPECT_EQ(local[10], 1);  // tkScale's z defaults to 1
    EXPECT_EQ(local[12], 10);
    EXPECT_EQ(local[13], 20);
    EXPECT_EQ(local[14], 30);
    // Guards the push and pop check above: had the calls not reached the model-view matrix, before
    // and after would match anyway.
    EXPECT_NE(moved[12], before[12]);
}

namespace {
// The edges start beyond any window pixel on the wrong side, so the first lit pixel replaces all
// four. They mean something only when count is above 0.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// The lit pixels (red above 128) in a region of the back buffer.
Box litPixels(int x0, int y0, int x1, int y1) {
    // The region excludes x1 and y1, while the box's edges include the outermost lit pixels. Rows
    // count downwards, so top is the smallest y.
    Box box;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const tkTestPixel p = tkTestReadPixel(x, y);
            if (p.r < 128) continue;
            // Callers must draw in a colour without green; a lit pixel with green in it fails the
            // test from inside this helper.
            EXPECT_EQ(p.g, 0) << x << "," << y;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return box;
}
}  // namespace

TEST_F(GraphicsTest, BitmapStringInTheCurrentColourWithEightPixelCells) {
    // Lighting and depth would otherwise tint or hide the text.
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    // With GL_NEVER each depth-tested fragment is rejected, so text shows up only if the depth
    // test is off while it is drawn.
    glDepthFunc(GL_NEVER);
    tkSetColor(255, 0, 0);
    tkDrawBitmapString("HH", 100, 100);
    // The region reaches past the expected text on each side, so glyphs drawn too far out are
    // still seen. The first cell covers x 100 to 107 and the second 108 to 115.
    const Box box = litPixels(90, 80, 130, 110);
    ASSERT_GT(box.count, 0);
    EXPECT_GE(box.left, 100);
    EXPECT_LT(box.right, 116);  // two 8-pixel cells
    EXPECT_GE(box.right, 108);  // the second glyph starts 8 pixels on
    EXPECT_LE(box.bottom, 100);  // the baseline is at y
    EXPECT_GE(box.top, 100 - 13);
    // The enable state is restored.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // Puts back what this test switched on, along with OpenGL's default depth function, so later
    // tests can draw.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

struct ScreenCase {
    int x, y;
};

TEST_F(GraphicsTest, ScreenViewIsOnePixelPerUnitFromTheTopLeft) {
    // The four window corners are included because an offset of one pixel in the view would push
    // some of them out of sight.
    const ScreenCase cases[] = {{0, 0}, {10, 20}, {1023, 0}, {0, 767}, {1023, 767}, {512, 384}};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        SetUp();
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glVertex2f(c.x, c.y);
        glVertex2f(c.x + 1, c.y);
        glVertex2f(c.x + 1, c.y + 1);
        glVertex2f(c.x, c.y + 1);
        glEnd();
        EXPECT_EQ(tkTestReadPixel(c.x, c.y).r, 255);
        // Its neighbours inside the window stay clear.
        const ScreenCase neighbours[] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
        for (const ScreenCase& n : neighbours) {
            // A corner pixel has only two neighbours in the window: for 0, 0 those at x -1 and y
            // -1 are skipped.
            if (n.x < 0 || n.y < 0 || n.x > 1023 || n.y > 767) continue;
            EXPECT_EQ(tkTestReadPixel(n.x, n.y).r, 0) << n.x << ", " << n.y;
        }
    }
}

TEST_F(GraphicsTest, ScreenViewHasTheEyeOnPositiveZ) {
    // Nearer the eye (z > 0) things grow about the centre; farther, they shrink.
    EXPECT_EQ(tkGetWidth(), 1024);
    EXPECT_EQ(tkGetHeight(), 768);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);  // a square 100 pixels wide at z = 0 would end at x = 612
    glVertex3f(512, 334, 100);
    glVertex3f(612, 334, 100);
    glVertex3f(612, 434, 100);
    glVertex3f(512, 434, 100);
    glEnd();
    // The right edge is drawn 100 units from the centre at x 512, so a lit pixel at 620, 108 away,
    // means it grew by more than 8 percent. With the eye on negative z the square would shrink and
    // leave this pixel dark.
    EXPECT_EQ(tkTestReadPixel(620, 384).r, 255);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport's third and fourth values are its width and height, which must match the window
    // size the toolkit reports for one unit to equal one pixel.
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
}
