#pragma once

// A fixed-function light at OpenGL's default parameters. The first light enabled
// in the process takes GL_LIGHT0, the next GL_LIGHT1, and so on.
class tkLight {
public:
    tkLight() = default;
    tkLight(const tkLight&) = delete;
    tkLight& operator=(const tkLight&) = delete;
    ~tkLight();

    // Lighting on, ambient and diffuse material from the current colour, the light on.
    void enable();
    int getLightIndex() const { return slot_; }  // -1 until enabled

private:
    int slot_ = -1;
};
