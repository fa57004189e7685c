#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include "tkAppRunner.h"

#include "tkGL.h"  // GLEW before GLUT's GL headers

#include <GL/freeglut.h>

#include <cstdlib>

#include "tkDataPath.h"
#include "tkGraphics.h"
#include "tkLog.h"
#include "tkTexture.h"

namespace {
tkAppGlutWindow* window = nullptr;
tkBaseApp* app = nullptr;

// The clock: float seconds from GLUT's millisecond counter, since the last reset.
int clockStartMs = 0;
float previousTurnSeconds = 0;
double lastFrameTime = 0;
float frameRate = 60;

bool firstFrameShown = false;
bool redrawPending = false;
int pressedButton = 0;

void resetClock() {
    clockStartMs = glutGet(GLUT_ELAPSED_TIME);
    previousTurnSeconds = 0;
    lastFrameTime = 0;
}

float clockSeconds() { return static_cast<float>(glutGet(GLUT_ELAPSED_TIME) - clockStartMs) / 1000.f; }

// At process exit, while the window's context is still current, so the app's GPU
// objects are released properly.
void exitHandler() {
    tkReleaseImageLibrary();
    if (!app) return;
    app->exit();
    delete app;
    app = nullptr;
#if defined(__SANITIZE_ADDRESS__)
    // Look for leaks now, while the GL driver is still loaded: later in the exit
    // it is unloaded first, and what only its globals point to would look leaked.
    __lsan_do_leak_check();
#endif
}

void onIdle() {
    // GLUT keeps calling idle while the window is not yet mapped and cannot be
    // drawn; holding back until the asked-for redraw happened keeps update() and
    // draw() alternating.
    if (redrawPending) return;
    const float now = clockSeconds();
    lastFrameTime = static_cast<double>(now - previousTurnSeconds);
    previousTurnSeconds = now;
    // Turns too close together would make the average jump; they leave it alone.
    if (lastFrameTime > 0.00001) frameRate = 0.9f * frameRate + 0.1f / static_cast<float>(lastFrameTime);
    app->update();
    redrawPending = true;
    glutPostRedisplay();
}

void onDisplay() {
    const tkFloatColor background = tkGetBackground();
    glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, background.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    tkSetupScreen();
    app->draw();
    glutSwapBuffers();
    firstFrameShown = true;
    redrawPending = false;
}

void onKeyDown(unsigned char key, int, int) {
    if (key == 27) {
        tkLog(TK_LOG_VERBOSE, std::string("TK app is being terminated!"));
        std::exit(0);
    }
    app->keyPressed(key);
}

void onKeyUp(unsigned char key, int, int) { app->keyReleased(key); }

void onMouseButton(int button, int state, int x, int y) {
    if (!firstFrameShown) return;
    app->mouseX = x;
    app->mouseY = y;
    if (state == GLUT_DOWN) {
        pressedButton = button;
        app->mousePressed(x, y, button);
    } else {
        app->mouseReleased(x, y, button);
        app->mouseReleased();
    }
}

void onMouseDrag(int x, int y) {
    if (!firstFrameShown) return;
    app->mouseX = x;
    app->mouseY = y;
    app->mouseDragged(x, y, pressedButton);
}

void onMouseMove(int x, int y) {
    if (!firstFrameShown) return;
    app->mouseX = x;
    app->mouseY = y;
    app->mouseMoved(x, y);
}

void onReshape(int width, int height) {
    window->setSize(width, height);
    app->windowResized(width, height);
}
}  // namespace

void tkSetupOpenGL(tkAppGlutWindow* glutWindow, int width, int height, int mode) {
    window = glutWindow;
    window->setupOpenGL(width, height, mode);
    tkSetColor(255, 255, 255);
    tkBackground(200, 200, 200);
}

void tkRunApp(tkBaseApp* application) {
    app = application;
    if (!app) {
        tkLog(TK_LOG_FATAL_ERROR, std::string("tkRunApp(): no application"));
        return;
    }
    if (!window) {
        tkLog(TK_LOG_FATAL_ERROR, std::string("tkRunApp(): call tkSetupOpenGL() first"));
        return;
    }
    tkSetWorkingDirectoryToExecutableFolder();
    std::atexit(exitHandler);

    resetClock();
    app->setup();
    app->update();

    glutIdleFunc(onIdle);
    glutDisplayFunc(onDisplay);
    glutKeyboardFunc(onKeyDown);
    glutKeyboardUpFunc(onKeyUp);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseDrag);
    glutPassiveMotionFunc(onMouseMove);
    glutReshapeFunc(onReshape);
    glutMainLoop();
}

double tkGetLastFrameTime() { return lastFrameTime; }
float tkGetFrameRate() { return frameRate; }
int tkGetWidth() { return window ? window->getWidth() : 0; }
int tkGetHeight() { return window ? window->getHeight() : 0; }
