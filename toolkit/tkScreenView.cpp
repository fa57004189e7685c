// tkSetupScreen: the perspective view in which one unit is one pixel at depth 0.
#include <cmath>

#include "tkAppRunner.h"
#include "tkGL.h"

void tkSetupScreen() {
    const int width = tkGetWidth();
    const int height = tkGetHeight();
    if (width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);

    // A 60-degree vertical field of view with the eye at the distance where the
    // plane z = 0 spans exactly height pixels.
    const double halfFov = 30.0 * M_PI / 180.0;
    const double eyeDistance = (height / 2.0) / std::tan(halfFov);
    const double nearPlane = eyeDistance / 10.0;
    const double farPlane = eyeDistance * 10.0;
    const double top = nearPlane * std::tan(halfFov);
    const double right = top * width / height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-right, right, -top, top, nearPlane, farPlane);

    // Looking from (w/2, h/2, eyeDistance) at (w/2, h/2, 0), then origin top-left, y down.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(-width / 2.0, -height / 2.0, -eyeDistance);
    glScaled(1, -1, 1);
    glTranslated(0, -height, 0);
}
