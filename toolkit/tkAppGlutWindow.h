#pragma once

// The GLUT window and its OpenGL context.
class tkAppGlutWindow {
public:
    // mode 0 an ordinary window, 1 full screen.
    void setupOpenGL(int width, int height, int mode);
    int getWidth() const;
    int getHeight() const;
    int getWindowId() const { return windowId_; }

private:
    int windowId_ = 0;
};
