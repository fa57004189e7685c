#pragma once
#include <gtest/gtest.h>

#include "tkGL.h"

// Opens the toolkit's 1024 by 768 window once per process (under Xvfb in the test
// command) and makes its context current.
void tkTestEnsureGLContext();

// Base fixture for tests that need OpenGL: a current context, the colour and depth
// buffers cleared, the toolkit's screen view set.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// An RGBA pixel read back from the back buffer, in window coordinates with the
// origin at the top-left corner (y down, as the toolkit's screen view).
struct tkTestPixel {
    unsigned char r, g, b, a;
};
tkTestPixel tkTestReadPixel(int x, int y);
