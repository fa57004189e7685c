// The real program, as a person sees it: started on its own X server, looked at
// after two seconds and again a second later, then ended with Escape.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "privateXServer.h"
#include "viewerProcess.h"
#include "tkTestLines.h"
#include "windowCapture.h"

namespace {

namespace fs = std::filesystem;

const std::string kViewer = std::string(TK_BIN_DIR) + "/viewer";

struct ViewerRun {
    bool windowFound = false;
    WindowShot first, second;  // about 2 s and 3 s after the window appeared
    bool escapePressed = false;
    bool exited = false;
    int status = -1;
    std::string out, err;
};

std::string makeTempFolder() {
    char pattern[] = "/tmp/viewerRunXXXXXX";
    const char* folder = mkdtemp(pattern);
    return folder ? folder : "";
}

ViewerRun runViewer(const std::string& executable) {
    ViewerRun run;
    PrivateXServer server;
    if (!server.isRunning()) {
        ADD_FAILURE() << "Xvfb did not start";
        return run;
    }
    WindowCapture capture(server.display());
    const std::string outputFolder = makeTempFolder();
    ViewerProcess viewer(executable, server.display(), outputFolder);

    const Window window = capture.waitForWindow(1024, 768, 20);
    run.windowFound = window != 0;
    if (run.windowFound) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        run.first = capture.shoot(window);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        run.second = capture.shoot(window);
        run.escapePressed = pressEscape(server.display(), window);
    }
    run.exited = viewer.waitForExit(20, run.status);
    run.out = viewer.standardOutput();
    run.err = viewer.standardError();
    fs::remove_all(outputFolder);
    return run;
}

// The first of `expected` that does not follow the ones before it, or "" if all do.
std::string firstMissingInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    size_t next = 0;
    for (const std::string& line : lines)
        if (next < expected.size() && line == expected[next]) ++next;
    return next < expected.size() ? expected[next] : "";
}

int countLines(const std::vector<std::string>& lines, const std::string& wanted) {
    int count = 0;
    for (const std::string& line : lines) count += line == wanted;
    return count;
}

bool isBackground(const WindowShot::Rgb& p) {
    auto near = [](int value, int target) { return value >= target - 1 && value <= target + 1; };
    return near(p.r, 50) && near(p.g, 50) && near(p.b, 50);
}

bool isWhite(const WindowShot::Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

int countTextPixels(const WindowShot& shot) {
    int count = 0;
    for (int y = 2; y < 20; ++y)
        for (int x = 8; x < 120; ++x) count += isWhite(shot.at(x, y));
    return count;
}

// The texture's four colours, told apart by their strongest channels.
enum class Hue { red, green, blue, yellow, other };
Hue hueOf(const WindowShot::Rgb& p) {
    const int r = p.r, g = p.g, b = p.b;
    if (r > 2 * b && g > 2 * b && r > 100 && g > 100) return Hue::yellow;
    if (r > 2 * g && r > 2 * b && r > 80) return Hue::red;
    if (g > 2 * r && g > 2 * b && g > 80) return Hue::green;
    if (b > 2 * r && b > 2 * g && b > 80) return Hue::blue;
    return Hue::other;
}

void expectCleanEscape(const ViewerRun& run) {
    EXPECT_TRUE(run.escapePressed);
    ASSERT_TRUE(run.exited) << "still running after Escape";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(countLines(tkTestLines(run.out), "TK: TK_VERBOSE: TK app is being terminated!"), 1);
}

class ViewerWithModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = new ViewerRun(runViewer(kViewer)); }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(run->windowFound) << "no 1024x768 window\n" << run->out << run->err; }
    static ViewerRun* run;
};
ViewerRun* ViewerWithModelTest::run = nullptr;

// The whole window but its outermost rows and columns must be on the screen.
#define ASSERT_SHOT(shot)                                                        \
    do {                                                                         \
        ASSERT_EQ((shot).pixels.size(), 1024u * 768u) << "no screenshot";        \
        ASSERT_LE((shot).visibleLeft, 1);                                        \
        ASSERT_LE((shot).visibleTop, 1);                                         \
        ASSERT_GE((shot).visibleRight, 1023);                                    \
        ASSERT_GE((shot).visibleBottom, 767);                                    \
    } while (0)

TEST_F(ViewerWithModelTest, ShowsTheTexturedModelAtTheCentreOnTheDarkBackground) {
    const WindowShot& shot = run->first;
    ASSERT_SHOT(shot);
    for (auto [x, y] : {std::pair{2, 2}, {1021, 2}, {2, 765}, {1021, 765}})
        EXPECT_TRUE(isBackground(shot.at(x, y))) << "corner " << x << "," << y;

    int hues[5] = {};
    int background = 0, total = 0;
    for (int y = 284; y < 484; ++y)
        for (int x = 412; x < 612; ++x, ++total) {
            ++hues[int(hueOf(shot.at(x, y)))];
            background += isBackground(shot.at(x, y));
        }
    EXPECT_LT(background, total / 20) << "the window centre is mostly background";
    int texturedHues = 0;
    for (Hue hue : {Hue::red, Hue::green, Hue::blue, Hue::yellow}) texturedHues += hues[int(hue)] > total / 50;
    EXPECT_GE(texturedHues, 2) << "the centre does not show the texture's colours";
}

TEST_F(ViewerWithModelTest, WritesTheFrameRateInWhiteInTheTopLeftCorner) {
    ASSERT_SHOT(run->first);
    ASSERT_SHOT(run->second);
    EXPECT_GT(countTextPixels(run->first), 20);
    EXPECT_GT(countTextPixels(run->second), 20);
}

// Past the animation's end the last pose holds: a second later the model looks the
// same (only the frame-rate text may change).
TEST_F(ViewerWithModelTest, HoldsTheLastPoseAfterTheAnimationsEnd) {
    ASSERT_SHOT(run->first);
    ASSERT_SHOT(run->second);
    int differing = 0;
    for (int y = 20; y < 768; ++y)
        for (int x = run->first.visibleLeft; x < run->first.visibleRight; ++x) {
            const WindowShot::Rgb& a = run->first.at(x, y);
            const WindowShot::Rgb& b = run->second.at(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_LE(differing, 1024 * 768 / 1000);
}

TEST_F(ViewerWithModelTest, EscapeEndsItWithStatusZero) { expectCleanEscape(*run); }

TEST_F(ViewerWithModelTest, PrintsTheLoadersLinesInOrderAndOneMeshLine) {
    const std::vector<std::string> lines = tkTestLines(run->out);
    const std::vector<std::string> expected = {
        "TK: TK_VERBOSE: loading model ../../../data/kelbCube.dae",
        "TK: TK_VERBOSE: loading from folder ../../../data/",
        "TK: TK_VERBOSE: initted scene with 1 meshes & 1 animations",
        "TK: TK_VERBOSE: loading gl resources",
        "TK: TK_VERBOSE: loading mesh 0",
        "mesh helper cons",
        "TK: TK_VERBOSE: loading image from kelbCube.png",
        "TK: TK_VERBOSE: texture width: 512.000000 height 512.000000",
        "TK: TK_VERBOSE: finished loading gl resources",
        "TK: TK_VERBOSE: scene has animations",
        "TK: TK_VERBOSE: TK app is being terminated!",
    };
    EXPECT_EQ(firstMissingInOrder(lines, expected), "") << run->out;
    EXPECT_EQ(countLines(lines, "mesh helper cons"), 1);
    EXPECT_EQ(run->err, "");
}

// The same program with its model file moved away: the data folder holds only the
// texture.
class ViewerWithoutModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = new std::string(makeTempFolder());
        const fs::path bin = fs::path(*root) / "apps/viewer/bin";
        fs::create_directories(bin);
        fs::create_directories(fs::path(*root) / "data");
        fs::copy_file(kViewer, bin / "viewer");
        fs::copy_file(std::string(TK_SOURCE_DIR) + "/data/kelbCube.png", fs::path(*root) / "data/kelbCube.png");
        run = new ViewerRun(runViewer((bin / "viewer").string()));
    }
    static void TearDownTestSuite() {
        fs::remove_all(*root);
        delete root;
        delete run;
    }
    void SetUp() override { ASSERT_TRUE(run->windowFound) << "no 1024x768 window\n" << run->out << run->err; }
    static std::string* root;
    static ViewerRun* run;
};
std::string* ViewerWithoutModelTest::root = nullptr;
ViewerRun* ViewerWithoutModelTest::run = nullptr;

TEST_F(ViewerWithoutModelTest, ShowsOnlyTheBackgroundAndTheText) {
    ASSERT_SHOT(run->first);
    int notBackground = 0;
    const WindowShot& shot = run->first;
    for (int y = 20; y < shot.visibleBottom; ++y)
        for (int x = shot.visibleLeft; x < shot.visibleRight; ++x) notBackground += !isBackground(run->first.at(x, y));
    EXPECT_EQ(notBackground, 0);
    EXPECT_GT(countTextPixels(shot), 20);
}

TEST_F(ViewerWithoutModelTest, ReportsTheLoadErrorAndBuildsNoMesh) {
    const std::vector<std::string> lines = tkTestLines(run->out);
    EXPECT_EQ(firstMissingInOrder(lines, {"TK: TK_VERBOSE: loading model ../../../data/kelbCube.dae",
                                          "TK: TK_VERBOSE: loading from folder ../../../data/"}),
              "");
    EXPECT_EQ(countLines(lines, "mesh helper cons"), 0);
    EXPECT_EQ(run->err.rfind("TK: TK_LOG_ERROR: tkxAssimpModelLoader: ", 0), 0u) << run->err;
}

TEST_F(ViewerWithoutModelTest, StillEndsWithStatusZeroOnEscape) { expectCleanEscape(*run); }

}  // namespace
