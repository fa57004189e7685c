#include "windowCapture.h"

#include <X11/Xutil.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
// Xlib's default handler ends the process; a failed request is the test's failure,
// found through the empty result, not a reason to leave children behind.
int ignoreXError(Display*, XErrorEvent*) { return 0; }
}  // namespace

WindowCapture::WindowCapture(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    XSetErrorHandler(ignoreXError);
}

WindowCapture::~WindowCapture() {
    if (display_) XCloseDisplay(display_);
}

Window WindowCapture::waitForWindow(int width, int height, double seconds) {
    if (!display_) return 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display_, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display_, children[i], &attributes) &&
                    attributes.map_state == IsViewable && attributes.width == width && attributes.height == height)
                    found = children[i];
            }
            if (children) XFree(children);
        }
        if (found) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// Read from the root window, as a person sees the screen: reading the window itself
// fails when any of it lies off the screen (a window placed at -1, -1 without a
// window manager). Pixels off the screen stay black.
WindowShot WindowCapture::shoot(Window window) {
    WindowShot shot;
    XWindowAttributes attributes;
    if (!display_ || !XGetWindowAttributes(display_, window, &attributes)) return shot;
    const Window root = DefaultRootWindow(display_);
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, root, 0, 0, &left, &top, &child);
    const int screenWidth = DisplayWidth(display_, DefaultScreen(display_));
    const int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + attributes.width, screenWidth);
    const int y1 = std::min(top + attributes.height, screenHeight);
    if (x1 <= x0 || y1 <= y0) return shot;
    XImage* image = XGetImage(display_, root, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.visibleLeft = x0 - left, shot.visibleTop = y0 - top;
    shot.visibleRight = x1 - left, shot.visibleBottom = y1 - top;
    shot.pixels.assign(size_t(shot.width) * shot.height, {0, 0, 0});
    // The screen is TrueColor: each channel sits under its mask.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return static_cast<unsigned char>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            unsigned long pixel = XGetPixel(image, x - x0, y - y0);
            shot.pixels[size_t(y - top) * shot.width + (x - left)] = {
                channel(pixel, image->red_mask), channel(pixel, image->green_mask), channel(pixel, image->blue_mask)};
        }
    XDestroyImage(image);
    return shot;
}

bool pressEscape(const std::string& display, Window window) {
    const std::string command = "DISPLAY=" + display + " xdotool windowfocus --sync " +
                                std::to_string(window) + " key Escape";
    return std::system(command.c_str()) == 0;
}
