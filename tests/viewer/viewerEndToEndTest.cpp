// The real program, as a person sees it: started on its own X server, looked at
// several times after its window appeared, then ended with Escape. Each scenario
// runs the program once for all of its tests.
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

// The defaults describe a run that failed at once, so runViewer can return early at any step.
// shots[i] belongs to shotSeconds[i], but shots stays empty when no window was found, while
// shotSeconds is filled from the start.
struct ViewerRun {
    bool windowFound = false;
    std::vector<double> shotSeconds;  // when each shot was taken, after the window appeared
    std::vector<WindowShot> shots;
    bool escapePressed = false;
    bool exited = false;
    int status = -1;
    std::string out, err;

    // The loop is bounded by shots, which may be shorter than shotSeconds. Comparing doubles with
    // == works because the tests ask for the same literals that are in the list. A time that was
    // not shot gives an empty shot, which ASSERT_SHOT rejects by its pixel count; it is static
    // because a reference to it is returned.
    const WindowShot& shotAt(double seconds) const {
        for (size_t i = 0; i < shots.size(); ++i)
            if (shotSeconds[i] == seconds) return shots[i];
        static const WindowShot none;
        return none;
    }
};

std::string makeTempFolder() {
    char pattern[] = "/tmp/viewerRunXXXXXX";
    const char* folder = mkdtemp(pattern);
    return folder ? folder : "";
}

// Shoots the window at each of `shotSeconds` after it appeared, then presses Escape.
ViewerRun runViewer(const std::string& executable, const std::vector<double>& shotSeconds) {
    ViewerRun run;
    run.shotSeconds = shotSeconds;
    // Locals are destroyed in reverse order, so the server has to come first: the viewer is killed
    // if still running, then the capture's connection closes, and the X server ends last.
    PrivateXServer server;
    if (!server.isRunning()) {
        // The returned run has windowFound false, so each test of the suite then stops in SetUp.
        ADD_FAILURE() << "Xvfb did not start";
        return run;
    }
    WindowCapture capture(server.display());
    const std::string outputFolder = makeTempFolder();
    ViewerProcess viewer(executable, server.display(), outputFolder);

    const Window window = capture.waitForWindow(1024, 768, 20);
    run.windowFound = window != 0;
    if (run.windowFound) {
        const auto appeared = std::chrono::steady_clock::now();
        for (double seconds : shotSeconds) {
            // Waiting until a time counted from one fixed start keeps the time spent on each
            // screenshot from adding up over the later shots. The times must ascend: one already
            // past is shot at once.
            std::this_thread::sleep_until(appeared + std::chrono::duration<double>(seconds));
            run.shots.push_back(capture.shoot(window));
        }
        run.escapePressed = pressEscape(server.display(), window);
    }
    // Without a window no Escape is sent, so a viewer that stays up uses the whole 20 seconds;
    // exited is then false, status keeps its -1, and the destructor kills the child.
    run.exited = viewer.waitForExit(20, run.status);
    // Read after the wait, so that the lines written while shutting down are included, and before
    // the folder holding the files is removed.
    run.out = viewer.standardOutput();
    run.err = viewer.standardError();
    fs::remove_all(outputFolder);
    return run;
}

// The first of `expected` that does not follow the ones before it, or "" if all do.
std::string firstMissingInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // Other lines may stand between the expected ones. With A and B expected, the lines A, x, B
    // move next to 2 and give "", while B, A move it only to 1 and give B.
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
    // One step of rounding is allowed in each channel: 49 to 51 pass.
    auto near = [](int value, int target) { return value >= target - 1 && value <= target + 1; };
    return near(p.r, 50) && near(p.g, 50) && near(p.b, 50);
}

bool isWhite(const WindowShot::Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

int countTextPixels(const WindowShot& shot) {
    int count = 0;
    // This box of 112 by 18 pixels lies wholly inside the corner that inTextCorner excludes, so no
    // pixel is counted both as text and as model.
    for (int y = 2; y < 20; ++y)
        for (int x = 8; x < 120; ++x) count += isWhite(shot.at(x, y));
    return count;
}

// The texture's four colours, told apart by their strongest channels.
enum class Hue { red, green, blue, yellow, other };
Hue hueOf(const WindowShot::Rgb& p) {
    const int r = p.r, g = p.g, b = p.b;
    // Yellow has to be tested before red, because an orange-like pixel can pass both: 250, 110, 20
    // has red and green above 100 and above twice blue, but its red is also above twice its green.
    // Greys such as the background fail every ratio and end as other.
    if (r > 2 * b && g > 2 * b && r > 100 && g > 100) return Hue::yellow;
    if (r > 2 * g && r > 2 * b && r > 80) return Hue::red;
    if (g > 2 * r && g > 2 * b && g > 80) return Hue::green;
    if (b > 2 * r && b > 2 * g && b > 80) return Hue::blue;
    return Hue::other;
}

// The frame-rate text's corner, which no model pixel is looked for in.
bool inTextCorner(int x, int y) { return x < 128 && y < 24; }

// Pixels of the model, the frame-rate text apart; with `margin`, only those in the
// band of that width along the window's edges.
int countModelPixels(const WindowShot& shot, int margin = 0) {
    int count = 0;
    // Only the visible part is scanned: pixels off the screen are stored as black, which is not
    // the background colour and would count as model.
    for (int y = shot.visibleTop; y < shot.visibleBottom; ++y)
        for (int x = shot.visibleLeft; x < shot.visibleRight; ++x) {
            // With a margin of 64 in a 1024x768 window the band is x below 64 or from 960, and y
            // below 64 or from 704. With margin 0 nothing is in the band, hence the separate test
            // for 0 below.
            const bool inBand = x < margin || y < margin || x >= shot.width - margin || y >= shot.height - margin;
            if ((margin == 0 || inBand) && !inTextCorner(x, y)) count += !isBackground(shot.at(x, y));
        }
    return count;
}

// The bounds come from a alone, so both shots must have the same size; callers check both with
// ASSERT_SHOT first. Any difference counts, with no tolerance.
int countDifferingPixels(const WindowShot& a, const WindowShot& b) {
    int count = 0;
    for (int y = a.visibleTop; y < a.visibleBottom; ++y)
        for (int x = a.visibleLeft; x < a.visibleRight; ++x) {
            const WindowShot::Rgb &p = a.at(x, y), &q = b.at(x, y);
            count += !inTextCorner(x, y) && (p.r != q.r || p.g != q.g || p.b != q.b);
        }
    return count;
}

// The ASSERT leaves only this function, which is enough as the status means nothing before the
// exit. A death by signal would show as 128 or more, and the termination line must appear exactly
// once.
void expectCleanEscape(const ViewerRun& run) {
    EXPECT_TRUE(run.escapePressed);
    ASSERT_TRUE(run.exited) << "still running after Escape";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(countLines(tkTestLines(run.out), "TK: TK_VERBOSE: TK app is being terminated!"), 1);
}

// Across the clock's whole 48-second cycle, long past the animation's 1 second.
const std::vector<double> kModelShotSeconds = {2, 5, 10, 20, 30, 40, 46};
constexpr int kMarginPixels = 64;

// The run lasts at least 46 seconds, so all tests share one and must only read it. It is made in
// SetUpTestSuite, and a run without a window fails every test in SetUp before its body looks at
// any shot.
class ViewerWithModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = new ViewerRun(runViewer(kViewer, kModelShotSeconds)); }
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
    const WindowShot& shot = run->shotAt(2);
    ASSERT_SHOT(shot);
    // Two pixels in from each corner, because ASSERT_SHOT lets the outermost row and column be off
    // the screen.
    for (auto [x, y] : {std::pair{2, 2}, {1021, 2}, {2, 765}, {1021, 765}})
        EXPECT_TRUE(isBackground(shot.at(x, y))) << "corner " << x << "," << y;

    // Indexed by the integer value of Hue, with one slot for each of its five enumerators.
    int hues[5] = {};
    int background = 0, total = 0;
    // A box of 200 by 200 pixels around 512, 384, so total ends at 40000: fewer than 2000 may be
    // background, and a hue counts as present above 800 pixels.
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
    // The loop cannot pass by being empty: SetUp has made sure that a window was found, and then
    // runViewer takes one shot for each time.
    for (const WindowShot& shot : run->shots) {
        ASSERT_SHOT(shot);
        EXPECT_GT(countTextPixels(shot), 20);
    }
}

TEST_F(ViewerWithModelTest, KeepsTheWholeModelInsideTheWindowWithAMarginAllThroughTheCycle) {
    for (size_t i = 0; i < run->shots.size(); ++i) {
        const WindowShot& shot = run->shots[i];
        ASSERT_SHOT(shot);
        // More than 78643 model pixels are required, since an empty window would pass the margin
        // check below.
        EXPECT_GT(countModelPixels(shot), 1024 * 768 / 10) << "no model at " << run->shotSeconds[i] << " s";
        EXPECT_EQ(countModelPixels(shot, kMarginPixels), 0)
            << "the model comes within " << kMarginPixels << " pixels of an edge at " << run->shotSeconds[i] << " s";
    }
}

TEST_F(ViewerWithModelTest, KeepsTurningLongAfterTheAnimationsEnd) {
    const WindowShot& early = run->shotAt(5);
    const WindowShot& late = run->shotAt(10);
    ASSERT_SHOT(early);
    ASSERT_SHOT(late);
    EXPECT_GT(countDifferingPixels(early, late), 1024 * 768 / 20);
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
    // Only the order matters here, so further lines between these do not fail the test; the exact
    // count of mesh lines is checked apart.
    EXPECT_EQ(firstMissingInOrder(lines, expected), "") << run->out;
    EXPECT_EQ(countLines(lines, "mesh helper cons"), 1);
    EXPECT_EQ(run->err, "");
}

// The same program with its model file moved away: the data folder holds only the
// texture.
class ViewerWithoutModelTest : public ::testing::Test {
protected:
    // Rebuilds the folder layout around a copy of the program: from apps/viewer/bin,
    // "../../../data/" is the data folder under root. The folders come first because copy_file
    // does not create them.
    static void SetUpTestSuite() {
        root = new std::string(makeTempFolder());
        const fs::path bin = fs::path(*root) / "apps/viewer/bin";
        fs::create_directories(bin);
        fs::create_directories(fs::path(*root) / "data");
        fs::copy_file(kViewer, bin / "viewer");
        fs::copy_file(std::string(TK_SOURCE_DIR) + "/data/kelbCube.png", fs::path(*root) / "data/kelbCube.png");
        run = new ViewerRun(runViewer((bin / "viewer").string(), {2}));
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
    const WindowShot& shot = run->shotAt(2);
    ASSERT_SHOT(shot);
    // Must be exactly zero, so any visible pixel outside the text corner that is not the
    // background colour fails.
    EXPECT_EQ(countModelPixels(shot), 0);
    EXPECT_GT(countTextPixels(shot), 20);
}

TEST_F(ViewerWithoutModelTest, ReportsTheLoadErrorAndBuildsNoMesh) {
    const std::vector<std::string> lines = tkTestLines(run->out);
    EXPECT_EQ(firstMissingInOrder(lines, {"TK: TK_VERBOSE: loading model ../../../data/kelbCube.dae",
                                          "TK: TK_VERBOSE: loading from folder ../../../data/"}),
              "");
    EXPECT_EQ(countLines(lines, "mesh helper cons"), 0);
    // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
    // the rest of the message open.
    EXPECT_EQ(run->err.rfind("TK: TK_LOG_ERROR: tkxAssimpModelLoader: ", 0), 0u) << run->err;
}

TEST_F(ViewerWithoutModelTest, StillEndsWithStatusZeroOnEscape) { expectCleanEscape(*run); }

}  // namespace
