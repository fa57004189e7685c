#pragma once
#include <string>
#include <vector>

#include <X11/Xlib.h>

// An RGB screenshot of one window, top row first.
struct WindowShot {
    int width = 0, height = 0;
    // The part of the window that is on the screen, in window pixels (right and
    // bottom excluded); the rest of `pixels` is black.
    int visibleLeft = 0, visibleTop = 0, visibleRight = 0, visibleBottom = 0;
    struct Rgb {
        unsigned char r, g, b;
    };
    std::vector<Rgb> pixels;
    const Rgb& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// A client connection to a display, to find the program's window, read it back
// and give it key presses.
class WindowCapture {
public:
    explicit WindowCapture(const std::string& display);
    ~WindowCapture();
    WindowCapture(const WindowCapture&) = delete;
    WindowCapture& operator=(const WindowCapture&) = delete;

    bool connected() const { return display_ != nullptr; }
    // Waits up to `seconds` for a mapped top-level window of that size; 0 if none.
    Window waitForWindow(int width, int height, double seconds);
    WindowShot shoot(Window window);

private:
    Display* display_ = nullptr;
};

// Focuses the window and types Escape into it, through xdotool.
bool pressEscape(const std::string& display, Window window);
