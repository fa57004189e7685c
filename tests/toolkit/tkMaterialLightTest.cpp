/*
 * Checks how tkMaterial and tkLight change OpenGL's fixed-function state, by calling them and then
 * querying OpenGL. Materials work as nested pairs: begin() puts the values on the front and back
 * faces, and end() brings back what was in effect before. Lights take one of eight slots in
 * enable() and give it up when destroyed; the slots are shared by all living lights, so tests that
 * count from slot 0 need the lights of earlier tests to be gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tkLight.h"
#include "tkMaterial.h"
#include "tkTestGL.h"

namespace {
struct Face {
    float diffuse[4], ambient[4], specular[4], emission[4], shininess;
};

// OpenGL answers material queries for GL_FRONT or GL_BACK but not for both at once, so callers ask
// for each face separately.
Face readFace(GLenum face) {
    Face f{};
    glGetMaterialfv(face, GL_DIFFUSE, f.diffuse);
    glGetMaterialfv(face, GL_AMBIENT, f.ambient);
    glGetMaterialfv(face, GL_SPECULAR, f.specular);
    glGetMaterialfv(face, GL_EMISSION, f.emission);
    glGetMaterialfv(face, GL_SHININESS, &f.shininess);
    return f;
}

void expectColor(const float* got, const tkFloatColor& want) {
    EXPECT_FLOAT_EQ(got[0], want.r);
    EXPECT_FLOAT_EQ(got[1], want.g);
    EXPECT_FLOAT_EQ(got[2], want.b);
    EXPECT_FLOAT_EQ(got[3], want.a);
}

// Compares with the stored values, so it only suits a shininess from 0 to 128. Outside that range
// the applied value differs from the stored one.
void expectFace(const Face& f, const tkMaterial& m) {
    expectColor(f.diffuse, m.getDiffuseColor());
    expectColor(f.ambient, m.getAmbientColor());
    expectColor(f.specular, m.getSpecularColor());
    expectColor(f.emission, m.getEmissiveColor());
    EXPECT_FLOAT_EQ(f.shininess, m.getShininess());
}

// The four colours all differ, so a mix-up between two of them, such as ambient and diffuse, would
// show.
tkMaterial sample() {
    tkMaterial m;
    m.setDiffuseColor({0.1f, 0.2f, 0.3f, 0.4f});
    m.setAmbientColor({0.5f, 0.6f, 0.7f, 0.8f});
    m.setSpecularColor({0.9f, 0.8f, 0.7f, 1});
    m.setEmissiveColor({0.05f, 0.1f, 0.15f, 1});
    m.setShininess(12.5f);
    return m;
}
}  // namespace

class MaterialTest : public GLTest {};

TEST_F(MaterialTest, BeginAppliesToBothFacesAndEndRestores) {
    tkMaterial previous;
    previous.setDiffuseColor({0.3f, 0.3f, 0.9f, 1});
    previous.setShininess(64);
    previous.begin();  // leaves its values in effect on both faces

    const tkMaterial m = sample();
    m.begin();
    expectFace(readFace(GL_FRONT), m);
    expectFace(readFace(GL_BACK), m);
    m.end();
    expectFace(readFace(GL_FRONT), previous);
    expectFace(readFace(GL_BACK), previous);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MaterialTest, NestedMaterialsRestoreInTurn) {
    const tkMaterial outer = sample();
    tkMaterial inner;
    inner.setDiffuseColor({1, 0, 0, 1});
    // Taken from OpenGL before the first begin(), so the final check does not depend on what the
    // starting values are.
    const Face original = readFace(GL_FRONT);
    outer.begin();
    inner.begin();
    expectColor(readFace(GL_FRONT).diffuse, {1, 0, 0, 1});
    // The ends run in the reverse order of the begins; this one must bring back the outer
    // material, not the original state.
    inner.end();
    expectFace(readFace(GL_FRONT), outer);
    outer.end();
    const Face restored = readFace(GL_FRONT);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(restored.diffuse[i], original.diffuse[i]);
    EXPECT_FLOAT_EQ(restored.shininess, original.shininess);
}

// Model files hold shininess values OpenGL rejects; the material keeps its own value
// and applies the nearest one OpenGL takes.
TEST_F(MaterialTest, ShininessOutsideOpenGLsRangeIsAppliedClamped) {
    // OpenGL takes shininess from 0 to 128 and raises an error for other values, so 128.5 is
    // applied as 128 and -5 as 0. NaN fails every comparison and can slip through a plain clamp,
    // depending on how it is written; here it must end up as 0.
    const struct {
        float stored, applied;
    } cases[] = {{0, 0},      {12.5f, 12.5f}, {128, 128},     {128.5f, 128}, {1000, 128},
                 {1e30f, 128}, {-5, 0},       {-0.0f, 0},     {INFINITY, 128}, {-INFINITY, 0},
                 {NAN, 0}};
    tkMaterial previous;
    previous.setShininess(40);
    previous.begin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        tkMaterial m;
        m.setShininess(c.stored);
        m.begin();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_FLOAT_EQ(readFace(GL_FRONT).shininess, c.applied);
        EXPECT_FLOAT_EQ(readFace(GL_BACK).shininess, c.applied);
        m.end();
        // 40 is none of the applied values, so finding it again proves that end() restored the
        // earlier material.
        EXPECT_FLOAT_EQ(readFace(GL_FRONT).shininess, 40);
        // NaN does not equal itself, so an equality check would fail even when the value was kept.
        if (std::isnan(c.stored)) EXPECT_TRUE(std::isnan(m.getShininess()));
        else EXPECT_EQ(m.getShininess(), c.stored);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

class LightTest : public GLTest {
protected:
    void TearDown() override {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        // Enabled lights are state of the context, not of a test, and would stay on for whatever
        // uses that context next. OpenGL guarantees at least these eight.
        for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
    }
};

TEST_F(LightTest, EnableTurnsOnLightingColourMaterialAndTheLight) {
    tkLight light;
    // -1 means that no slot is held: a light takes its slot in enable(), not on construction.
    EXPECT_EQ(light.getLightIndex(), -1);
    light.enable();
    EXPECT_EQ(light.getLightIndex(), 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    GLint face = 0, parameter = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
    EXPECT_EQ(face, GL_FRONT_AND_BACK);
    EXPECT_EQ(parameter, GL_AMBIENT_AND_DIFFUSE);
    // OpenGL's default parameters for light 0 stay.
    float diffuse[4] = {};
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // Light 0 starts with a white diffuse colour where the other lights start black, so 1 here
    // means it was left alone.
    EXPECT_FLOAT_EQ(diffuse[0], 1);
}

TEST_F(LightTest, LightsTakeTheFirstFreeSlotAndKeepIt) {
    // Held by pointer so that the test can destroy this light while the second one lives on.
    auto first = std::make_unique<tkLight>();
    tkLight second;
    first->enable();
    second.enable();
    EXPECT_EQ(first->getLightIndex(), 0);
    EXPECT_EQ(second.getLightIndex(), 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    // Enabling again must keep slot 1 and not claim slot 2 as well.
    second.enable();
    EXPECT_EQ(second.getLightIndex(), 1);
    first.reset();  // frees slot 0
    tkLight third;
    third.enable();
    // Slot 1 is still taken, so the search from the start finds the freed slot 0 before slot 2.
    EXPECT_EQ(third.getLightIndex(), 0);
}

TEST_F(LightTest, NoFreeSlotIsAnErrorNotAnInvalidLight) {
    std::unique_ptr<tkLight> lights[8];
    for (auto& l : lights) {
        l = std::make_unique<tkLight>();
        l->enable();
    }
    tkLight extra;
    testing::internal::CaptureStderr();
    extra.enable();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TK: TK_LOG_ERROR: tkLight::enable(): all lights are in use\n");
    EXPECT_EQ(extra.getLightIndex(), -1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
