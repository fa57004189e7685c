#pragma once
#include "tkColor.h"

// A fixed-function material. begin() applies it to front and back faces, the
// shininess limited to OpenGL's 0..128; end() restores the values in effect before
// begin(). The setters store values unchanged.
class tkMaterial {
public:
    void setDiffuseColor(const tkFloatColor& c) { diffuse_ = c; }
    void setAmbientColor(const tkFloatColor& c) { ambient_ = c; }
    void setSpecularColor(const tkFloatColor& c) { specular_ = c; }
    void setEmissiveColor(const tkFloatColor& c) { emissive_ = c; }
    void setShininess(float s) { shininess_ = s; }

    tkFloatColor getDiffuseColor() const { return diffuse_; }
    tkFloatColor getAmbientColor() const { return ambient_; }
    tkFloatColor getSpecularColor() const { return specular_; }
    tkFloatColor getEmissiveColor() const { return emissive_; }
    float getShininess() const { return shininess_; }

    void begin() const;
    void end() const;

private:
    tkFloatColor diffuse_{0.8f, 0.8f, 0.8f, 1.0f};
    tkFloatColor ambient_{0.2f, 0.2f, 0.2f, 1.0f};
    tkFloatColor specular_{0.0f, 0.0f, 0.0f, 1.0f};
    tkFloatColor emissive_{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess_ = 0.2f;

    struct Saved {
        float diffuse[4], ambient[4], specular[4], emissive[4], shininess;
    };
    mutable Saved saved_{};
};
