#pragma once

// The GLUT window and its OpenGL context.
class tkAppGlutWindow {
public:
    // mode 0 an ordinary window, 1 full screen.
    void setupOpenGL(int width, int height, int mode);
    // The size as last reported by the window system; kept here because asking the
    // X server costs a round trip on every call.
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    void setSize(int width, int height);
    int getWindowId() const { return windowId_; }

private:
    int windowId_ = 0;
    int width_ = 0, height_ = 0;
};
