#include "tkGL.h"

#include <GL/glx.h>

#include <cstdlib>
#include <string>

#include "tkLog.h"

bool tkHasCurrentGLContext() { return glXGetCurrentContext() != nullptr; }

void tkLoadGLEntryPoints() {
    // Mesa's compatibility contexts need this for GLEW to find every entry point.
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    if (status != GLEW_OK) {
        tkLog(TK_LOG_FATAL_ERROR, std::string("tkLoadGLEntryPoints: cannot initialise GLEW: ") +
                                      reinterpret_cast<const char*>(glewGetErrorString(status)) +
                                      "; OpenGL is unusable, exiting");
        std::exit(EXIT_FAILURE);
    }
    // glewInit may leave an error behind on core-profile lookups; it is not ours.
    while (glGetError() != GL_NO_ERROR) {
    }
}
