/*
 * Opens one static window on the first call; later calls return at once.
 */
#include "benchGL.h"

#include "tkAppGlutWindow.h"
#include "tkAppRunner.h"

void openBenchWindow() {
    static tkAppGlutWindow window;
    static bool opened = false;
    if (opened) return;
    tkSetupOpenGL(&window, 1024, 768, 0);
    opened = true;
}
