/*
 * Declares a copyable record of OpenGL state, filled by take(), compared by operator== and
 * printable in test failures; taking one needs a current context.
 */
#pragma once
// The OpenGL state a draw may touch, read back for before/after comparisons.
#include <array>
#include <ostream>

#include "tkGL.h"

struct tkxGLStateSnapshot {
    std::array<GLboolean, 10> enabled{};  // see tkxGLStateSnapshot.cpp for the list
    std::array<GLint, 2> polygonMode{};
    GLint cullFaceMode = 0, frontFace = 0, shadeModel = 0, matrixMode = 0;
    GLint blendSrc = 0, blendDst = 0, blendEquation = 0;
    std::array<GLfloat, 16> modelView{}, projection{};
    std::array<GLfloat, 4> color{};
    // Names of the bound textures, 0 when none is bound.
    GLint texture2D = 0, textureRectangle = 0;
    std::array<GLfloat, 4> diffuse{}, ambient{}, specular{}, emission{};
    GLfloat shininess = 0;
    std::array<GLboolean, 4> clientArrays{};
    GLint arrayBuffer = 0, elementBuffer = 0;
    // Stack depths, which reveal a push without its pop even if the values on top agree.
    GLint modelViewDepth = 0, attribDepth = 0, clientAttribDepth = 0;

    static tkxGLStateSnapshot take();
    bool operator==(const tkxGLStateSnapshot& o) const;
};
std::ostream& operator<<(std::ostream& os, const tkxGLStateSnapshot& s);
