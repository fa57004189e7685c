#pragma once
#include <string>
#include <sys/types.h>

// The viewer program run as a child on a given display, its standard output and
// standard error captured in files.
class ViewerProcess {
public:
    ViewerProcess(const std::string& executable, const std::string& display, const std::string& outputFolder);
    ~ViewerProcess();  // a child still running is killed
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool isRunning();
    // Waits up to `seconds`; true when the child ended, with its exit status (or
    // 128 + signal) in `status`.
    bool waitForExit(double seconds, int& status);

    std::string standardOutput() const;
    std::string standardError() const;

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    std::string outPath_, errPath_;
};
