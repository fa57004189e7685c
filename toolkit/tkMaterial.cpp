#include "tkMaterial.h"

#include "tkGL.h"

namespace {
void applyColor(GLenum which, const tkFloatColor& c) {
    const float values[4] = {c.r, c.g, c.b, c.a};
    glMaterialfv(GL_FRONT_AND_BACK, which, values);
}

// OpenGL rejects a shininess outside 0..128 (and leaves the old one in force), while
// model files often hold Phong exponents of several hundred.
float glShininessOf(float shininess) {
    if (!(shininess > 0)) return 0;  // NaN too
    return shininess < 128 ? shininess : 128;
}
}  // namespace

void tkMaterial::begin() const {
    // The front values stand for what was in effect; end() puts them back on both sides.
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, saved_.diffuse);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, saved_.ambient);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, saved_.specular);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, saved_.emissive);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &saved_.shininess);

    applyColor(GL_DIFFUSE, diffuse_);
    applyColor(GL_AMBIENT, ambient_);
    applyColor(GL_SPECULAR, specular_);
    applyColor(GL_EMISSION, emissive_);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, glShininessOf(shininess_));
}

void tkMaterial::end() const {
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, saved_.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, saved_.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, saved_.specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, saved_.emissive);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, saved_.shininess);
}
