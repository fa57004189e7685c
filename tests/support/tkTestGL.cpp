/*
 * Opens one window on first use and keeps it for the whole process; SetUp then resets viewport,
 * buffers and view for each test.
 */
#include "tkTestGL.h"

#include "tkAppRunner.h"
#include "tkAppGlutWindow.h"

void tkTestEnsureGLContext() {
    static tkAppGlutWindow window;
    static bool opened = false;
    if (!opened) {
        tkSetupOpenGL(&window, 1024, 768, 0);
        opened = true;
    }
}

void GLTest::SetUp() {
    tkTestEnsureGLContext();
    glViewport(0, 0, tkGetWidth(), tkGetHeight());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    tkSetupScreen();
}

tkTestPixel tkTestReadPixel(int x, int y) {
    tkTestPixel p{};
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: at height 768, y 0 reads row 767.
    glReadPixels(x, tkGetHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}
