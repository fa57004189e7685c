#pragma once
#include <string>
#include <sys/types.h>

// An Xvfb server of our own, so that the program's window is the only window on its
// screen: parallel tests on a shared display would cover it, and a screenshot reads
// what is on the screen.
class PrivateXServer {
public:
    PrivateXServer();  // starts it and waits until it accepts clients
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool isRunning() const { return !display_.empty(); }
    const std::string& display() const { return display_; }  // e.g. ":42"

private:
    pid_t pid_ = -1;
    std::string display_;
};
