#pragma once
#include <vector>

#include "testApp.h"
#include "tkTestGL.h"

// One frame as the toolkit's redraw makes it: clear with the recorded background
// colour, set the screen view, let the app draw. Then the whole back buffer, top
// row first.
struct tkTestFrame {
    int width = 0, height = 0;
    std::vector<tkTestPixel> pixels;
    const tkTestPixel& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};
tkTestFrame tkTestDrawFrame(testApp& app);

bool tkTestIsWhite(const tkTestPixel& p);
bool tkTestIsColor(const tkTestPixel& p, int r, int g, int b);

// White pixels in the top-left box where the frame-rate text goes.
int tkTestCountTextPixels(const tkTestFrame& frame);
