// The viewer's model over the whole 48-second cycle of its clock, sampled in this
// process as the viewer updates and draws it. Where the corners land in the window is
// read back from OpenGL's feedback mode, so the check sees the drawing's own transform
// and the toolkit's perspective, not a copy of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "animationClock.h"
#include "testApp.h"
#include "tkTestGL.h"

namespace {

constexpr float kStepSeconds = 0.01f;
// Every drawn corner stays this far from each window edge.
constexpr float kMarginPixels = 64;
// A steady turn moves the corners by about 0.67 pixels per step (at the depth of the
// window centre); a hold moves them by nothing, a jump by tens of pixels.
constexpr float kLeastStepPixels = 0.3f;
constexpr float kMostStepPixels = 2;

// The window position, in pixels from the top-left corner, of every vertex of every
// triangle the viewer's draw gives OpenGL, after clipping.
std::vector<tkVec2f> drawnCorners(testApp& app) {
    std::vector<GLfloat> feedback(1 << 16);
    glFeedbackBuffer(GLsizei(feedback.size()), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    tkSetupScreen();
    app.draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "the feedback buffer overflowed";

    std::vector<tkVec2f> corners;
    const float height = float(tkGetHeight());
    for (GLint i = 0; i < used;) {
        const GLint token = GLint(feedback[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const GLint count = GLint(feedback[i++]);
            for (GLint k = 0; k < count; ++k, i += 3) corners.push_back({feedback[i], height - feedback[i + 1]});
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 6;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
        } else {  // a point, bitmap (the frame-rate text) or pixel token: one vertex
            i += 3;
        }
    }
    return corners;
}

// How far the animated mesh's vertices moved from one pose to the next, at most, in
// pixels at the depth of the window centre.
float largestMovePixels(const std::vector<tkVec3f>& from, const std::vector<tkVec3f>& to, float scale) {
    float largest = 0;
    for (size_t v = 0; v < from.size() && v < to.size(); ++v) {
        const float dx = to[v].x - from[v].x, dy = to[v].y - from[v].y, dz = to[v].z - from[v].z;
        largest = std::max(largest, scale * std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return largest;
}

// The mean of the animated mesh's vertices: the centre the model turns about.
tkVec3f centreOf(const std::vector<tkVec3f>& vertices) {
    tkVec3f sum(0, 0, 0);
    for (const tkVec3f& v : vertices) sum = tkVec3f(sum.x + v.x, sum.y + v.y, sum.z + v.z);
    const float n = float(vertices.size());
    return tkVec3f(sum.x / n, sum.y / n, sum.z / n);
}

class ModelCycleTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        app = std::make_unique<testApp>();
        app->setup();
        ASSERT_TRUE(app->modelTexture.isAllocated()) << "the model did not load";
    }
    // The pose at `seconds` on the viewer's clock, through its own update.
    std::vector<tkVec3f> poseAt(float seconds) {
        app->clockSeconds = seconds;
        app->update();  // no loop runs in this process: the frame time is 0
        return app->meshCopy.getVertices();
    }
    std::unique_ptr<testApp> app;
};

TEST_F(ModelCycleTest, EveryCornerStaysInsideTheWindowWithAMarginThroughTheWholeCycle) {
    const float width = float(tkGetWidth()), height = float(tkGetHeight());
    float left = width, right = 0, top = height, bottom = 0;
    for (int step = 0; step * kStepSeconds < kAnimationClockWrapSeconds; ++step) {
        const float seconds = step * kStepSeconds;
        poseAt(seconds);
        const std::vector<tkVec2f> corners = drawnCorners(*app);
        ASSERT_FALSE(corners.empty()) << "nothing drawn at " << seconds << " s";
        for (const tkVec2f& c : corners) {
            left = std::min(left, c.x), right = std::max(right, c.x);
            top = std::min(top, c.y), bottom = std::max(bottom, c.y);
            ASSERT_TRUE(c.x >= kMarginPixels && c.x <= width - kMarginPixels && c.y >= kMarginPixels &&
                        c.y <= height - kMarginPixels)
                << "a corner at " << c.x << ", " << c.y << " at " << seconds << " s";
        }
    }
    // Over the cycle the model fills a good part of the window: not lost in its middle.
    EXPECT_GT(right - left, width / 2);
    EXPECT_GT(bottom - top, height * 0.7f);
}

// Turning in place about its centre, the model never drifts away, however far past
// the animation's end the clock runs.
TEST_F(ModelCycleTest, TurnsSteadilyInPlaceFromOneSampleToTheNextExceptAtTheWrap) {
    const float scale = app->modelNormalizedScale;
    std::vector<tkVec3f> previous = poseAt(kStepSeconds);
    for (int step = 2; step * kStepSeconds < kAnimationClockWrapSeconds; ++step) {
        const float seconds = step * kStepSeconds;
        const std::vector<tkVec3f> pose = poseAt(seconds);
        ASSERT_EQ(pose.size(), previous.size());
        const float moved = largestMovePixels(previous, pose, scale);
        ASSERT_GE(moved, kLeastStepPixels) << "stands still at " << seconds << " s";
        ASSERT_LE(moved, kMostStepPixels) << "jumps at " << seconds << " s";
        const tkVec3f centre = centreOf(pose);
        ASSERT_LE(scale * std::sqrt(centre.x * centre.x + centre.y * centre.y + centre.z * centre.z), 0.5f)
            << "drifts at " << seconds << " s";
        previous = pose;
    }
}

// The clock's 0 itself shows the first key's pose; the frames around it join up, so
// the turn runs on across the wrap with just that one frame out of line.
TEST_F(ModelCycleTest, OnlyTheFrameAtZeroStandsOutAtTheWrap) {
    const float scale = app->modelNormalizedScale;
    const float lastBeforeWrap = kAnimationClockWrapSeconds - kStepSeconds;
    const std::vector<tkVec3f> before = poseAt(lastBeforeWrap);
    const std::vector<tkVec3f> atZero = poseAt(0);
    const std::vector<tkVec3f> after = poseAt(kStepSeconds);
    EXPECT_LE(largestMovePixels(before, after, scale), kMostStepPixels);
    EXPECT_GT(largestMovePixels(before, atZero, scale), 10 * kMostStepPixels);
}

}  // namespace
