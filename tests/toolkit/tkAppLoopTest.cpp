// The loop runs until the process ends, so each case runs in a child process that
// the application ends itself; the child reports on standard error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tkAppRunner.h"
#include "tkGraphics.h"
#include "tkLog.h"
#include "tkTestKeyPress.h"
#include "tkTexture.h"

namespace {
tkAppGlutWindow window;

void runInWindow(tkBaseApp* app) {
    tkSetupOpenGL(&window, 1024, 768, 0);
    tkRunApp(app);
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Records the order of the calls and checks the frame clock at every update.
class RecordingApp : public tkBaseApp {
public:
    void setup() override {
        order += "setup ";
        sleepMs(30);  // the first frame time inside the loop must cover this (to the millisecond)
    }
    void update() override {
        order += "update ";
        const double t = tkGetLastFrameTime();
        const float fps = tkGetFrameRate();
        if (updates == 0 && (t != 0 || fps != 60)) problems += "pre-loop update saw a frame time; ";
        if (updates == 1 && t < 0.029) problems += "first frame time misses the set-up; ";
        const float expected = t > 0.00001 ? 0.9f * previousFps + 0.1f / static_cast<float>(t) : previousFps;
        if (fps != expected) problems += "frame rate " + std::to_string(fps) + " not " + std::to_string(expected) + "; ";
        previousFps = fps;
        ++updates;
        if (updates % 2 == 0) sleepMs(3);  // some turns take time, some hardly any
    }
    void draw() override {
        order += "draw ";
        if (++draws < 6) return;
        std::fprintf(stderr, "order: %s\nproblems: [%s]\n", order.c_str(), problems.c_str());
        std::exit(0);
    }
    void exit() override { std::fprintf(stderr, "exit called\n"); }
    ~RecordingApp() override { std::fprintf(stderr, "app deleted\n"); }

private:
    std::string order, problems;
    int updates = 0, draws = 0;
    float previousFps = 60;
};

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
}  // namespace

TEST_F(LoopTest, SetupThenOneUpdateThenUpdateAndDrawAlternate) {
    // GLUT may or may not show the window once before the first idle turn.
    EXPECT_EXIT(runInWindow(new RecordingApp), ::testing::ExitedWithCode(0),
                "order: setup update (update )?draw update draw update draw update draw update draw update draw \n"
                "problems: \\[\\]\nexit called\napp deleted\n");
}

namespace {
// Clears with the background before each draw, then draws on top of the screen view.
class ClearingApp : public tkBaseApp {
public:
    void draw() override {
        unsigned char pixel[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        std::fprintf(stderr, "frame %d cleared to %d %d %d\n", frames, pixel[0], pixel[1], pixel[2]);
        tkBackground(frames == 0 ? 10 : 50, 50, 50, 0);
        // A red pixel at the top-left corner must land at window row 0.
        glColor3f(1, 0, 0);
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(1, 0);
        glVertex2f(1, 1);
        glVertex2f(0, 1);
        glEnd();
        glReadPixels(0, 767, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        std::fprintf(stderr, "corner %d\n", pixel[0]);
        if (++frames == 3) std::exit(0);
    }
    int frames = 0;
};
}  // namespace

TEST_F(LoopTest, EachDrawStartsFromTheBackgroundColourInTheScreenView) {
    EXPECT_EXIT(runInWindow(new ClearingApp), ::testing::ExitedWithCode(0),
                "frame 0 cleared to 200 200 200\ncorner 255\nframe 1 cleared to 10 50 50\ncorner 255\n"
                "frame 2 cleared to 50 50 50\ncorner 255\n");
}

namespace {
// Presses Escape through the X server once the loop runs.
class EscapeApp : public tkBaseApp {
public:
    void setup() override { tkSetLogLevel(TK_LOG_VERBOSE); }
    void draw() override {
        ++draws;
        if (draws == 2) tkTestPressEscape();
        if (draws > 200) {
            std::fprintf(stderr, "escape ignored\n");
            std::exit(3);
        }
    }
    void keyPressed(int key) override { std::fprintf(stderr, "key %d\n", key); }
    void exit() override { std::fprintf(stderr, "exit called\n"); }

private:
    int draws = 0;
};

void runWithStdoutOnStderr(tkBaseApp* app) {
    dup2(2, 1);  // the verbose line goes to standard output
    runInWindow(app);
}
}  // namespace

TEST_F(LoopTest, EscapeLogsAndExitsWithStatusZeroThroughTheExitHandler) {
    EXPECT_EXIT(runWithStdoutOnStderr(new EscapeApp), ::testing::ExitedWithCode(0),
                "^TK: TK_VERBOSE: TK app is being terminated!\nexit called\n$");
}

namespace {
// Holds a GPU texture until the exit handler deletes the app.
class TextureHoldingApp : public tkBaseApp {
public:
    void setup() override {
        const unsigned char pixel[3] = {1, 2, 3};
        texture.loadData(pixel, 1, 1, GL_RGB);
        id = texture.getTextureId();
    }
    void draw() override { std::exit(0); }
    ~TextureHoldingApp() override {
        const bool context = tkHasCurrentGLContext();
        texture.clear();
        std::fprintf(stderr, "context %d, texture %s\n", context, glIsTexture(id) ? "kept" : "deleted");
    }

private:
    tkTexture texture;
    GLuint id = 0;
};
}  // namespace

TEST_F(LoopTest, ExitHandlerDeletesTheAppWhileTheContextIsCurrent) {
    EXPECT_EXIT(runInWindow(new TextureHoldingApp), ::testing::ExitedWithCode(0), "^context 1, texture deleted\n$");
}

TEST_F(LoopTest, FrameClockStartsAtRest) {
    EXPECT_EQ(tkGetLastFrameTime(), 0.0);
    EXPECT_EQ(tkGetFrameRate(), 60.f);
}
