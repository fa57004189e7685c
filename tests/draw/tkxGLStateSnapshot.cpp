/*
 * Reads a fixed set of OpenGL state into a plain value, so that two moments can be compared and
 * their difference printed. take() only queries, operator== compares the fields exactly, and the
 * stream operator writes them out for a failed expectation. All three go through the fields by
 * hand: a new field has to be added to each, or it is stored but neither checked nor shown.
 */
#include "tkxGLStateSnapshot.h"

// The position here is the slot in `enabled`. The length must agree with that array's size and
// with the loop bound in take().
static const GLenum snapshotCapabilities[10] = {
    GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0,         GL_BLEND,          GL_CULL_FACE,
    GL_NORMALIZE,  GL_TEXTURE_2D, GL_TEXTURE_RECTANGLE, GL_COLOR_MATERIAL, GL_ALPHA_TEST};
// Client arrays are queried through glIsEnabled too, but kept in an array of their own.
static const GLenum snapshotClientArrays[4] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY,
                                               GL_TEXTURE_COORD_ARRAY};

tkxGLStateSnapshot tkxGLStateSnapshot::take() {
    tkxGLStateSnapshot s;
    for (int i = 0; i < 10; i++) s.enabled[i] = glIsEnabled(snapshotCapabilities[i]);
    for (int i = 0; i < 4; i++) s.clientArrays[i] = glIsEnabled(snapshotClientArrays[i]);
    // Returns two values, the front mode and then the back mode.
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode.data());
    glGetIntegerv(GL_CULL_FACE_MODE, &s.cullFaceMode);
    glGetIntegerv(GL_FRONT_FACE, &s.frontFace);
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    // Only the RGB blend factors and equation are recorded; a change to the alpha ones alone would
    // go unnoticed.
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDst);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &s.blendEquation);
    // Reads the top of the matrix stack; the depth is recorded separately below, so an extra push
    // that leaves the same matrix is still detected.
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView.data());
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
    glGetFloatv(GL_CURRENT_COLOR, s.color.data());
    // Texture bindings belong to the active texture unit, so this covers that unit alone.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture2D);
    glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE, &s.textureRectangle);
    // Material values are taken from the front face only.
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, s.diffuse.data());
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, s.ambient.data());
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, s.specular.data());
    glGetMaterialfv(GL_FRONT, GL_EMISSION, s.emission.data());
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &s.shininess);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &s.elementBuffer);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelViewDepth);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attribDepth);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &s.clientAttribDepth);
    return s;
}

bool tkxGLStateSnapshot::operator==(const tkxGLStateSnapshot& o) const {
    // Floats are compared without tolerance: state has to be restored to the same values, not
    // recomputed to nearly the same.
    return enabled == o.enabled && polygonMode == o.polygonMode && cullFaceMode == o.cullFaceMode &&
           frontFace == o.frontFace && shadeModel == o.shadeModel && matrixMode == o.matrixMode &&
           blendSrc == o.blendSrc && blendDst == o.blendDst && blendEquation == o.blendEquation &&
           modelView == o.modelView && projection == o.projection && color == o.color &&
           texture2D == o.texture2D && textureRectangle == o.textureRectangle && diffuse == o.diffuse &&
           ambient == o.ambient && specular == o.specular && emission == o.emission &&
           shininess == o.shininess && clientArrays == o.clientArrays && arrayBuffer == o.arrayBuffer &&
           elementBuffer == o.elementBuffer && modelViewDepth == o.modelViewDepth &&
           attribDepth == o.attribDepth && clientAttribDepth == o.clientAttribDepth;
}

// Writes an array as, for instance, "color[1 1 1 1] ", with a trailing space so that calls can
// follow one another.
template <class T, size_t N>
static void put(std::ostream& os, const char* name, const std::array<T, N>& values) {
    os << name << "[";
    // The unary plus promotes GLboolean, an unsigned char, to int; without it the flags would be
    // written as control characters.
    for (size_t i = 0; i < N; i++) os << (i ? " " : "") << +values[i];
    os << "] ";
}

std::ostream& operator<<(std::ostream& os, const tkxGLStateSnapshot& s) {
    put(os, "enabled", s.enabled);
    put(os, "polygonMode", s.polygonMode);
    os << "cull " << s.cullFaceMode << " front " << s.frontFace << " shade " << s.shadeModel
       << " matrixMode " << s.matrixMode << " blend " << s.blendSrc << "/" << s.blendDst << "/"
       << s.blendEquation << " ";
    put(os, "modelView", s.modelView);
    put(os, "projection", s.projection);
    put(os, "color", s.color);
    os << "textures " << s.texture2D << "/" << s.textureRectangle << " ";
    put(os, "diffuse", s.diffuse);
    put(os, "ambient", s.ambient);
    put(os, "specular", s.specular);
    put(os, "emission", s.emission);
    os << "shininess " << s.shininess << " ";
    put(os, "clientArrays", s.clientArrays);
    os << "buffers " << s.arrayBuffer << "/" << s.elementBuffer << " depths " << s.modelViewDepth << "/"
       << s.attribDepth << "/" << s.clientAttribDepth;
    return os;
}
