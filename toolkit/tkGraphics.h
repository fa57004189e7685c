#pragma once
#include <string>

#include "tkColor.h"
#include "tkConstants.h"
#include "tkGL.h"
#include "tkVec3f.h"

// Colour of the next automatic clear (0..255); nothing is drawn now.
void tkBackground(float r, float g, float b, float a = 255);
tkFloatColor tkGetBackground();

// Drawing colour, 0..255.
void tkSetColor(float r, float g, float b, float a = 255);

// Model-view matrix stack; each transform multiplies on the right.
void tkPushMatrix();
void tkPopMatrix();
void tkTranslate(float x, float y, float z = 0);
void tkTranslate(const tkVec3f& t);
void tkRotate(float degrees, float axisX, float axisY, float axisZ);
void tkScale(float x, float y, float z = 1);

// Saves and re-applies the drawing style; the pop applies the current blend mode.
void tkPushStyle();
void tkPopStyle();

// Records `mode` as the current blend mode and applies it: 1 alpha, 2 additive,
// 3 subtract, 4 multiply, 5 screen; other values change no blending state.
void tkEnableBlendMode(tkBlendMode mode);
tkBlendMode tkGetBlendMode();

// 0, 1, 2 give GL_POINT, GL_LINE, GL_FILL; others log an error and give GL_FILL.
GLenum tkGetGLPolyMode(tkPolyRenderMode mode);

void tkEnableSeparateSpecularLight();

// Text in the built-in 8-pixel-wide bitmap font, current colour, baseline at (x, y).
void tkDrawBitmapString(const std::string& text, float x, float y);
