/*
 * Keeps the drawing style in one process-wide record and passes colour and blending on to
 * fixed-function OpenGL; matrix calls go straight to its stack. The background is only recorded
 * here, and the runner reads it at each clear. Calls that reach OpenGL need a current context, so
 * the window must be set up first.
 */
#include "tkGraphics.h"

#include <GL/freeglut.h>

#include <vector>

#include "tkLog.h"
#include "tkToString.h"

namespace {
// Colours are kept in 0..255 and divided by 255 when handed to OpenGL, so 200 becomes about 0.78.
struct Style {
    tkFloatColor color{255, 255, 255, 255};
    tkFloatColor background{200, 200, 200, 255};
    tkBlendMode blendMode = TK_BLENDMODE_DISABLED;
};

Style current;
std::vector<Style> savedStyles;

void applyColor(const tkFloatColor& c) { glColor4f(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f); }

void applyBlend(GLenum equation, GLenum source, GLenum destination) {
    glEnable(GL_BLEND);
    glBlendEquation(equation);
    glBlendFunc(source, destination);
}
}  // namespace

void tkBackground(float r, float g, float b, float a) { current.background = tkFloatColor(r, g, b, a); }
tkFloatColor tkGetBackground() { return current.background; }

void tkSetColor(float r, float g, float b, float a) {
    current.color = tkFloatColor(r, g, b, a);
    applyColor(current.color);
}

void tkPushMatrix() { glPushMatrix(); }
void tkPopMatrix() { glPopMatrix(); }
void tkTranslate(float x, float y, float z) { glTranslatef(x, y, z); }
void tkTranslate(const tkVec3f& t) { glTranslatef(t.x, t.y, t.z); }
void tkRotate(float degrees, float axisX, float axisY, float axisZ) { glRotatef(degrees, axisX, axisY, axisZ); }
void tkScale(float x, float y, float z) { glScalef(x, y, z); }

void tkPushStyle() { savedStyles.push_back(current); }

void tkPopStyle() {
    if (savedStyles.empty()) {
        tkLog(TK_LOG_ERROR, std::string("tkPopStyle(): no style was pushed"));
        return;
    }
    // A copy, because pop_back() would leave a reference dangling.
    const Style saved = savedStyles.back();
    savedStyles.pop_back();
    current.color = saved.color;
    current.background = saved.background;
    applyColor(current.color);
    // The blend mode is not restored: the most recently enabled one stays in force.
    tkEnableBlendMode(current.blendMode);
}

void tkEnableBlendMode(tkBlendMode mode) {
    current.blendMode = mode;
    switch (mode) {
        // Source times alpha plus destination times the rest: alpha 0.25 gives a quarter new,
        // three quarters old.
        case TK_BLENDMODE_ALPHA: applyBlend(GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
        case TK_BLENDMODE_ADD: applyBlend(GL_FUNC_ADD, GL_SRC_ALPHA, GL_ONE); break;
        // Reversed, so the source is taken from the destination: 0.8 on screen less 0.5 at alpha 1
        // leaves 0.3.
        case TK_BLENDMODE_SUBTRACT: applyBlend(GL_FUNC_REVERSE_SUBTRACT, GL_SRC_ALPHA, GL_ONE); break;
        // At alpha 1 this is the plain product of both colours; at lower alpha part of the
        // destination is added back.
        case TK_BLENDMODE_MULTIPLY: applyBlend(GL_FUNC_ADD, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
        // s * (1 - d) + d, so 0.5 over 0.5 gives 0.75 and the result never passes 1.
        case TK_BLENDMODE_SCREEN: applyBlend(GL_FUNC_ADD, GL_ONE_MINUS_DST_COLOR, GL_ONE); break;
        default: break;  // recorded only: the blending already in force applies
    }
}

tkBlendMode tkGetBlendMode() { return current.blendMode; }

GLenum tkGetGLPolyMode(tkPolyRenderMode mode) {
    switch (mode) {
        case TK_MESH_POINTS: return GL_POINT;
        case TK_MESH_WIREFRAME: return GL_LINE;
        case TK_MESH_FILL: return GL_FILL;
    }
    // Reached for values outside the enumerators, which the int-based enum allows.
    tkLog(TK_LOG_ERROR, "tkGetGLPolyMode(): unknown mode " + tkToString(static_cast<int>(mode)));
    return GL_FILL;
}

// Adds the highlight after texturing, so a texture does not darken it.
void tkEnableSeparateSpecularLight() { glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR); }

void tkDrawBitmapString(const std::string& text, float x, float y) {
    // Lighting, texturing and depth would tint or hide the glyphs; the raster
    // position takes the current colour only while lighting is off.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glDisable(GL_DEPTH_TEST);
    // Goes through the current matrices; if the point is clipped, the position is invalid and no
    // glyph appears.
    glRasterPos3f(x, y, 0);
    // The cast keeps bytes above 127 from becoming negative character codes.
    for (const char c : text) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(c));
    // Brings back the enables and also the raster position, which each glyph moved along.
    glPopAttrib();
}
