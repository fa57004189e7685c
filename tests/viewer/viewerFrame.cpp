/*
 * Draws one frame of the app without the toolkit's loop and reads it back for the tests to
 * inspect. The background is read before the draw, so a colour the app sets while drawing shows
 * only from the next frame on.
 */
#include "viewerFrame.h"

#include <cstdlib>

tkTestFrame tkTestDrawFrame(testApp& app) {
    const tkFloatColor background = tkGetBackground();
    glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, background.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    tkSetupScreen();
    app.draw();

    tkTestFrame frame;
    frame.width = tkGetWidth();
    frame.height = tkGetHeight();
    std::vector<tkTestPixel> bottomUp(size_t(frame.width) * frame.height);
    glFinish();
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, to match the vector's layout.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    frame.pixels.resize(bottomUp.size());
    // OpenGL returns the bottom row first; in a frame 768 high, row 0 here is row 767 there.
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.pixels[size_t(y) * frame.width + x] = bottomUp[size_t(frame.height - 1 - y) * frame.width + x];
    return frame;
}

bool tkTestIsWhite(const tkTestPixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

bool tkTestIsColor(const tkTestPixel& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 1 && std::abs(p.g - g) <= 1 && std::abs(p.b - b) <= 1;
}

int tkTestCountTextPixels(const tkTestFrame& frame) {
    int count = 0;
    for (int y = 2; y < 20; ++y)
        for (int x = 8; x < 120; ++x) count += tkTestIsWhite(frame.at(x, y));
    return count;
}
