#pragma once
#include "tkMain.h"
#include "tkxAssimpModelLoader.h"

// The viewer: loads one model at set-up, plays its first animation on a clock that
// wraps every 48 seconds, and draws it with the frame rate in the top-left corner.
class testApp : public tkBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;

    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    using tkBaseApp::mouseReleased;  // the argument-less one stays the base's
    void mouseReleased(int x, int y, int button) override;
    void dragEvent(tkDragInfo dragInfo) override;
    void gotMessage(tkMessage msg) override;

    // Set here only so that nothing reads an indeterminate value before setup().
    bool setupDone = false;
    bool mouseFlag = false;
    float clockSeconds = 0;
    tkxAssimpModelLoader loader;
    // Copies taken from the loader; kept for a reader of the app, never drawn.
    tkVboMesh meshCopy;
    tkVec3f modelPosition;
    float modelNormalizedScale = 0;
    tkVec3f modelScale;
    tkVec3f modelCenter;
    tkMaterial modelMaterial;
    tkTexture modelTexture;
    tkLight light;
};
