/*
 * Builds an Escape key press by hand, sends it to the window of the current GLX drawable, and
 * flushes so that the request leaves at once.
 */
#include "tkTestKeyPress.h"

#include "tkGL.h"  // GLEW before any other GL header

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

void tkTestPressEscape() {
    Display* display = glXGetCurrentDisplay();
    XKeyEvent key{};
    key.type = KeyPress;
    key.display = display;
    key.window = glXGetCurrentDrawable();
    key.root = DefaultRootWindow(display);
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(display, XK_Escape);
    XSendEvent(display, key.window, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
    XFlush(display);
}
