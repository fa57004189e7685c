/*
 * Saves the current GLX display, drawable and context before releasing them, so that restoring
 * makes the same three current again; the release must come first.
 */
#include "tkTestContext.h"

#include "tkGL.h"  // GLEW before any other GL header

#include <GL/glx.h>

namespace {
Display* savedDisplay = nullptr;
GLXDrawable savedDrawable = 0;
GLXContext savedContext = nullptr;
}  // namespace

void tkTestReleaseContext() {
    savedDisplay = glXGetCurrentDisplay();
    savedDrawable = glXGetCurrentDrawable();
    savedContext = glXGetCurrentContext();
    glXMakeCurrent(savedDisplay, None, nullptr);
}

void tkTestRestoreContext() { glXMakeCurrent(savedDisplay, savedDrawable, savedContext); }
