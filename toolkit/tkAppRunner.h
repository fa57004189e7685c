#pragma once
#include "tkAppGlutWindow.h"
#include "tkBaseApp.h"

// Creates the window (double-buffered RGBA with alpha and depth, empty title),
// initialises the GL entry points and applies the default style: white drawing
// colour, background (200, 200, 200).
void tkSetupOpenGL(tkAppGlutWindow* window, int width, int height, int mode);

// Takes ownership of `app`, makes the executable's folder the working folder,
// registers the exit handler, calls setup() and one update(), then runs the loop:
// each idle turn update() and one redraw, which clears with the background colour,
// sets the screen view and calls draw(). Escape ends the process with status 0.
void tkRunApp(tkBaseApp* app);

// Seconds between the two most recent idle turns (0 before the loop starts).
double tkGetLastFrameTime();
// Moving average: starts at 60, then 0.9 * old + 0.1 / frame time.
float tkGetFrameRate();

int tkGetWidth();
int tkGetHeight();

// One unit per pixel at depth 0, origin top-left, y down, eye on +z.
void tkSetupScreen();
