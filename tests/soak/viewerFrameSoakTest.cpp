// The real program over ten thousand frames on an X server of its own, counted by a
// preloaded swap counter; then Escape must end it with status 0 and nothing on its
// standard error may be a sanitizer or memory-checker report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "privateXServer.h"
#include "viewerProcess.h"
#include "windowCapture.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned long kFrames = 10000;
constexpr double kSecondsAllowed = 240;

unsigned long framesCounted(const std::string& path) {
    std::ifstream in(path);
    unsigned long frames = 0;
    in >> frames;
    return frames;
}

// Lines that sanitizers and valgrind start their reports with.
const char* const kReportMarkers[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                      "WARNING: ThreadSanitizer", "Invalid read", "Invalid write",
                                      "uninitialised value"};

TEST(ViewerFrameSoak, TenThousandFramesThenEscapeEndsCleanly) {
    char pattern[] = "/tmp/viewerSoakXXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string folder = made;
    const std::string countFile = folder + "/frames.txt";

    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    WindowCapture capture(server.display());
    // The child inherits these: the counter preloaded, and its count file.
    setenv("LD_PRELOAD", TK_FRAME_COUNTER, 1);
    setenv("TK_FRAME_COUNT_FILE", countFile.c_str(), 1);
    // Under ASan the preloaded counter comes before ASan's runtime in the load order,
    // which ASan would refuse; the counter itself is not checked.
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    const std::string withCounter = std::string(asanOptions ? asanOptions : "") + ":verify_asan_link_order=0";
    setenv("ASAN_OPTIONS", withCounter.c_str(), 1);
    ViewerProcess viewer(std::string(TK_BIN_DIR) + "/viewer", server.display(), folder);
    unsetenv("LD_PRELOAD");
    ASSERT_TRUE(viewer.started());

    const Window window = capture.waitForWindow(1024, 768, 30);
    ASSERT_NE(window, 0u) << viewer.standardError();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSecondsAllowed);
    while (framesCounted(countFile) < kFrames && viewer.isRunning() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const unsigned long frames = framesCounted(countFile);
    std::printf("viewer drew %lu frames before Escape\n", frames);
    ASSERT_GE(frames, kFrames) << viewer.standardError();

    ASSERT_TRUE(pressEscape(server.display(), window));
    int status = -1;
    ASSERT_TRUE(viewer.waitForExit(60, status));
    EXPECT_EQ(status, 0);
    const std::string errors = viewer.standardError();
    for (const char* marker : kReportMarkers) {
        EXPECT_EQ(errors.find(marker), std::string::npos) << errors;
    }
    fs::remove_all(folder);
}

}  // namespace
