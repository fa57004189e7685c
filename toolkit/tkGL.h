#pragma once
// OpenGL through GLEW: its header must come before any other GL header.
#include <GL/glew.h>

// True while some OpenGL context is current on this thread. GPU objects that
// outlive their context (process teardown) skip their delete calls.
bool tkHasCurrentGLContext();

// Loads the OpenGL entry points for the current context. Without them every buffer
// call would jump through a null pointer, so a failure ends the process with status
// 1 after a fatal log line naming the reason.
void tkLoadGLEntryPoints();
