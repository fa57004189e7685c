#pragma once
// OpenGL through GLEW: its header must come before any other GL header.
#include <GL/glew.h>

// True while some OpenGL context is current on this thread. GPU objects that
// outlive their context (process teardown) skip their delete calls.
bool tkHasCurrentGLContext();
