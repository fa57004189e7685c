#include "tkGL.h"

#include <GL/glx.h>

bool tkHasCurrentGLContext() { return glXGetCurrentContext() != nullptr; }
