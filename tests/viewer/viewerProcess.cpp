/*
 * Forks a child whose output goes to two files and follows it by polling waitpid. A child can be
 * reaped only once, so ended_ records that and keeps later calls from waiting for or killing a pid
 * that may have been reused.
 */
#include "viewerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

ViewerProcess::ViewerProcess(const std::string& executable, const std::string& display,
                             const std::string& outputFolder)
    : outPath_(outputFolder + "/stdout.txt"), errPath_(outputFolder + "/stderr.txt") {
    pid_ = fork();
    // Only the child goes on from here, and it must leave through exec or _exit; returning would
    // run the tests a second time.
    if (pid_ != 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that dies
    int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    setenv("DISPLAY", display.c_str(), 1);
    execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

ViewerProcess::~ViewerProcess() {
    if (pid_ <= 0 || ended_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool ViewerProcess::isRunning() {
    int status = 0;
    // A poll that finds the child ended also reaps it and drops its status, so a later waitForExit
    // returns false.
    return pid_ > 0 && !ended_ && !waitForExit(0, status);
}

bool ViewerProcess::waitForExit(double seconds, int& status) {
    if (pid_ <= 0 || ended_) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) == pid_) {
            ended_ = true;
            // A child killed by signal 9 gives 137.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        }
        // Checked after waitpid, so even a wait of 0 seconds polls once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string ViewerProcess::standardOutput() const { return readFile(outPath_); }
std::string ViewerProcess::standardError() const { return readFile(errPath_); }
