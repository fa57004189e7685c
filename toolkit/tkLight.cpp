/*
 * Shares OpenGL's eight lights among the tkLight objects of the process: enable() takes the lowest
 * free slot and the destructor returns it.
 */
#include "tkLight.h"

#include "tkGL.h"
#include "tkLog.h"

namespace {
// Fixed-function OpenGL guarantees eight lights.
constexpr int kLightSlots = 8;
bool slotTaken[kLightSlots] = {};

int takeFreeSlot() {
    for (int i = 0; i < kLightSlots; ++i) {
        if (!slotTaken[i]) {
            slotTaken[i] = true;
            return i;
        }
    }
    return -1;
}
}  // namespace

tkLight::~tkLight() {
    if (slot_ >= 0) slotTaken[slot_] = false;
}

void tkLight::enable() {
    // A repeated enable() keeps the slot it has.
    if (slot_ < 0) slot_ = takeFreeSlot();
    if (slot_ < 0) {
        tkLog(TK_LOG_ERROR, std::string("tkLight::enable(): all lights are in use"));
        return;
    }
    glEnable(GL_LIGHTING);
    // Set before GL_COLOR_MATERIAL is enabled, otherwise the current colour could reach another
    // material property.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0 + slot_);
}
