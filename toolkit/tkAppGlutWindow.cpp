/*
 * Opens the GLUT window, loads the GL entry points once its context exists, and caches the size.
 */
#include "tkAppGlutWindow.h"

#include "tkGL.h"  // GLEW before GLUT's GL headers

#include <GL/freeglut.h>


void tkAppGlutWindow::setupOpenGL(int width, int height, int mode) {
    int argc = 1;
    char name[] = "tk";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    windowId_ = glutCreateWindow("");
    if (mode == 1) glutFullScreen();
    // Read back, since the window system may grant another size than the one asked for.
    width_ = glutGet(GLUT_WINDOW_WIDTH);
    height_ = glutGet(GLUT_WINDOW_HEIGHT);

    tkLoadGLEntryPoints();
}

void tkAppGlutWindow::setSize(int width, int height) {
    width_ = width;
    height_ = height;
}
