#include "tkAppGlutWindow.h"

#include "tkGL.h"  // GLEW before GLUT's GL headers

#include <GL/freeglut.h>

#include "tkLog.h"

void tkAppGlutWindow::setupOpenGL(int width, int height, int mode) {
    int argc = 1;
    char name[] = "tk";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    windowId_ = glutCreateWindow("");
    if (mode == 1) glutFullScreen();
    width_ = glutGet(GLUT_WINDOW_WIDTH);
    height_ = glutGet(GLUT_WINDOW_HEIGHT);

    // Mesa's compatibility contexts need this for GLEW to find every entry point.
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    if (status != GLEW_OK)
        tkLog(TK_LOG_FATAL_ERROR, std::string("tkAppGlutWindow: cannot initialise GLEW: ") +
                                      reinterpret_cast<const char*>(glewGetErrorString(status)));
    // glewInit may leave an error behind on core-profile lookups; it is not ours.
    while (glGetError() != GL_NO_ERROR) {
    }
}

void tkAppGlutWindow::setSize(int width, int height) {
    width_ = width;
    height_ = height;
}
