/*
 * Gives the application's callbacks empty bodies, so a subclass overrides just those it needs. The
 * application class inherits both sound interfaces, so one object can also take and supply audio.
 */
#pragma once
#include <string>
#include <vector>

#include "tkVec2f.h"

struct tkDragInfo {
    std::vector<std::string> files;
    tkVec2f position;
};

struct tkMessage {
    std::string message;
};

class tkBaseSoundInput {
public:
    virtual ~tkBaseSoundInput() = default;
    // Overriding one overload hides the others when called through the subclass type; calls
    // through this base still find them.
    virtual void audioIn(float*, int, int, int, unsigned long long) {}
    virtual void audioIn(float*, int, int) {}
    virtual void audioReceived(float*, int, int) {}
};

class tkBaseSoundOutput {
public:
    virtual ~tkBaseSoundOutput() = default;
    virtual void audioOut(float*, int, int, int, unsigned long long) {}
    virtual void audioOut(float*, int, int) {}
    virtual void audioRequested(float*, int, int) {}
};

// The application: the loop calls setup() once, then update() and draw().
class tkBaseApp : public tkBaseSoundInput, public tkBaseSoundOutput {
public:
    // Virtual because the runner deletes the application through this type at exit.
    virtual ~tkBaseApp() = default;
    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}
    virtual void windowResized(int, int) {}
    virtual void keyPressed(int) {}
    virtual void keyReleased(int) {}
    virtual void mouseMoved(int, int) {}
    virtual void mouseDragged(int, int, int) {}
    virtual void mousePressed(int, int, int) {}
    // On a button release the runner calls the three-argument form first, then this one.
    virtual void mouseReleased() {}
    virtual void mouseReleased(int, int, int) {}
    virtual void dragEvent(tkDragInfo) {}
    virtual void gotMessage(tkMessage) {}

    int mouseX = 0, mouseY = 0;  // kept by the toolkit
};
