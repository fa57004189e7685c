#include "testApp.h"

#include "animationClock.h"

void testApp::setup() {
    tkSetLogLevel(TK_LOG_VERBOSE);
    // Before the load, so the model's textures are plain 2D ones whose 0..1
    // coordinates span the whole storage.
    tkDisableArbTex();

    if (loader.loadModel("kelbCube.dae", true)) {
        loader.setAnimation(0);
        // Halved as ints first: an odd size truncates the centre.
        loader.setPosition(static_cast<float>(tkGetWidth() / 2), static_cast<float>(tkGetHeight() / 2), 0);
        meshCopy = tkVboMesh(loader.getMesh(0));
        modelPosition = loader.getPosition();
        modelNormalizedScale = loader.getNormalizedScale();
        modelScale = loader.getScale();
        modelCenter = loader.getSceneCenter();
        modelMaterial = loader.getMaterialForMesh(0);
        modelTexture = loader.getTextureForMesh(0);
    }

    // Whether or not the model came: the frame still shows the background and the text.
    tkEnableBlendMode(TK_BLENDMODE_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    light.enable();
    tkEnableSeparateSpecularLight();
    setupDone = true;
    clockSeconds = 0;
}

void testApp::update() {
    clockSeconds = advanceAnimationClock(clockSeconds, tkGetLastFrameTime());
    // The clock goes in as it is, in seconds: the loader's 0..1 spans the whole
    // animation, so any model's animation plays in the first second of each cycle and
    // is then evaluated at times past its end. Ours keeps turning then, because its
    // rotation carries on past its last key.
    loader.setNormalizedTime(clockSeconds);
    meshCopy = tkVboMesh(loader.getCurrentAnimatedMesh(0));
}

void testApp::draw() {
    tkBackground(50, 50, 50, 0);
    tkSetColor(255, 255, 255, 255);
    tkPushMatrix();
    loader.drawFaces();
    tkPopMatrix();
    // Still white: the loader restores the drawing colour it found.
    tkDrawBitmapString("fps: " + tkToString(tkGetFrameRate(), 2), 10, 15);
}

void testApp::windowResized(int, int) {}
void testApp::keyPressed(int) {}
void testApp::keyReleased(int) {}
void testApp::mouseMoved(int, int) {}
void testApp::mouseDragged(int, int, int) {}
void testApp::mousePressed(int, int, int) {}
void testApp::mouseReleased(int, int, int) { mouseFlag = false; }
void testApp::dragEvent(tkDragInfo) {}
void testApp::gotMessage(tkMessage) {}
