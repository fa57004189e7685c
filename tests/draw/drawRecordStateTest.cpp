// Per-record state while drawing: face culling from the two-sided flag, the texture
// only when it has storage, the material, and the record's blend mode.
#include <cstdlib>

#include "tkGraphics.h"
#include "tkTexture.h"
#include "tkxDrawFixture.h"

namespace {

class DrawRecordStateTest : public tkxDrawTest {
protected:
    // Window position of model point (x, y, 0) under the loader's placement.
    tkxWindowPoint windowOf(float x, float y) { return tkxProjectToWindow(tkxPlacedPoint(loader, {x, y, 0})); }
    tkTestPixel pixelAt(float x, float y) {
        const tkxWindowPoint p = windowOf(x, y);
        return tkTestReadPixel(int(p.x), int(p.y));
    }
};

// --- Face culling -----------------------------------------------------------------

struct CullingCase {
    const char* name;
    bool twoSided;
    bool callerCulling;
    bool counterClockwiseShown, clockwiseShown;
};
void PrintTo(const CullingCase& c, std::ostream* os) { *os << c.name; }

class DrawCullingTest : public DrawRecordStateTest, public ::testing::WithParamInterface<CullingCase> {};

// One mesh with two squares: the left one wound counter-clockwise seen from +z (the
// viewer's side), the right one clockwise. The placement mirrors the image, so in
// the window the first is back-facing and culled whenever culling is on.
TEST_P(DrawCullingTest, CullsOnlyForATwoSidedMaterial) {
    const CullingCase& c = GetParam();
    tkTestMesh mesh = tkxFlatQuad("pair", -3, -1, -1, 1);
    const tkTestMesh clockwise = tkxFlatQuad("", 1, -1, 3, 1, 0, true);
    for (const auto& v : clockwise.vertices) mesh.vertices.push_back(v);
    for (const auto& n : clockwise.normals) mesh.normals.push_back(n);
    for (const auto& t : clockwise.texCoords) mesh.texCoords.push_back(t);
    for (const auto& f : clockwise.faces) mesh.faces.push_back({f[0] + 4, f[1] + 4, f[2] + 4});
    tkTestMaterial material;
    if (c.twoSided) material.twoSided = 1;
    loadSingleMesh(mesh, material);
    ASSERT_EQ(loader.meshes.at(0).twoSided, c.twoSided);
    loader.setPosition(512, 384, 0);
    if (c.callerCulling) glEnable(GL_CULL_FACE);

    loader.draw(TK_MESH_FILL);

    EXPECT_EQ(!tkxIsBackground(pixelAt(-2, 0)), c.counterClockwiseShown);
    EXPECT_EQ(!tkxIsBackground(pixelAt(2, 0)), c.clockwiseShown);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GLboolean(c.callerCulling));
}

INSTANTIATE_TEST_SUITE_P(Materials, DrawCullingTest,
                         ::testing::Values(CullingCase{"oneSided", false, false, true, true},
                                           CullingCase{"oneSidedOverCallerCulling", false, true, true, true},
                                           CullingCase{"twoSided", true, false, false, true},
                                           CullingCase{"twoSidedOverCallerCulling", true, true, false, true}),
                         [](const ::testing::TestParamInfo<CullingCase>& info) { return std::string(info.param.name); });

// --- Textures ---------------------------------------------------------------------

enum class Shade { Image, White, CallerGreen };

struct TextureCase {
    const char* name;
    bool imageWritten;  // the material names "tex.bmp" either way
    bool useTextures;
    bool callerTexture;  // a green texture bound and enabled by the caller
    Shade expected;
};
void PrintTo(const TextureCase& c, std::ostream* os) { *os << c.name; }

class DrawTextureTest : public DrawRecordStateTest, public ::testing::WithParamInterface<TextureCase> {};

// The test image has red 0x80 in every pixel; modulated with white it shows as is.
// A record without texture storage binds and unbinds nothing, so a texture the
// caller left enabled still applies to it.
TEST_P(DrawTextureTest, BindsTheTextureOnlyWhenItHasStorage) {
    const TextureCase& c = GetParam();
    if (c.imageWritten) folder.writeImage("tex.bmp", 4, 4);
    tkTestMaterial material;
    material.diffuseTexture = "tex.bmp";
    loadSingleMesh(tkxFlatQuad("square", -1, -1, 1, 1), material);
    ASSERT_EQ(loader.meshes.at(0).texture.isAllocated(), c.imageWritten);
    loader.useTextures = c.useTextures;
    loader.setPosition(512, 384, 0);
    tkTexture green;
    if (c.callerTexture) {
        const unsigned char pixel[3] = {0, 255, 0};
        green.allocate(1, 1, GL_RGB);
        green.loadData(pixel, 1, 1, GL_RGB);
        green.bind();
    }

    loader.draw(TK_MESH_FILL);

    const tkTestPixel p = pixelAt(0, 0);
    switch (c.expected) {
        case Shade::Image:
            EXPECT_NEAR(p.r, 0x80, 2);
            break;
        case Shade::White:
            EXPECT_EQ(p.r, 255);
            EXPECT_EQ(p.g, 255);
            EXPECT_EQ(p.b, 255);
            break;
        case Shade::CallerGreen:
            EXPECT_EQ(p.r, 0);
            EXPECT_EQ(p.g, 255);
            EXPECT_EQ(p.b, 0);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Textures, DrawTextureTest,
    ::testing::Values(TextureCase{"loaded", true, true, false, Shade::Image},
                      TextureCase{"missingImage", false, true, false, Shade::White},
                      TextureCase{"texturesOff", true, false, false, Shade::White},
                      TextureCase{"missingImageKeepsCallerTexture", false, true, true, Shade::CallerGreen},
                      TextureCase{"loadedReplacesCallerTexture", true, true, true, Shade::Image}),
    [](const ::testing::TestParamInfo<TextureCase>& info) { return std::string(info.param.name); });

// --- Materials --------------------------------------------------------------------

// Lit with one light and no colour tracking, a red material shows red; with
// materials off, OpenGL's grey default material shows.
TEST_F(DrawRecordStateTest, AppliesTheMaterialOnlyWhenMaterialsAreOn) {
    tkTestMaterial red;
    red.diffuse = aiColor4D(1, 0, 0, 1);
    red.ambient = aiColor4D(1, 0, 0, 1);
    loadSingleMesh(tkxFlatQuad("square", -1, -1, 1, 1), red);
    loader.setPosition(512, 384, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glDisable(GL_COLOR_MATERIAL);

    loader.draw(TK_MESH_FILL);
    const tkTestPixel withMaterial = pixelAt(0, 0);
    EXPECT_GT(withMaterial.r, 40);
    EXPECT_LT(withMaterial.g, 5);
    EXPECT_LT(withMaterial.b, 5);

    glClear(GL_COLOR_BUFFER_BIT);
    loader.useMaterials = false;
    loader.draw(TK_MESH_FILL);
    const tkTestPixel withoutMaterial = pixelAt(0, 0);
    EXPECT_GT(withoutMaterial.r, 40);
    EXPECT_NEAR(withoutMaterial.g, withoutMaterial.r, 2);
    EXPECT_NEAR(withoutMaterial.b, withoutMaterial.r, 2);
}

// The placement scales normals by the normalised scale (256 here); OpenGL brings
// them back to unit length, so a normal tilted to 0.8 towards the light gives 0.8
// of the diffuse colour instead of a saturated one.
TEST_F(DrawRecordStateTest, LightsWithUnitNormals) {
    tkTestMesh square = tkxFlatQuad("square", -1, -1, 1, 1);
    square.normals.assign(4, aiVector3D(0.6f, 0, 0.8f));
    tkTestMaterial red;
    red.diffuse = aiColor4D(1, 0, 0, 1);
    red.ambient = aiColor4D(0, 0, 0, 1);
    loadSingleMesh(square, red);
    loader.setPosition(512, 384, 0);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glDisable(GL_COLOR_MATERIAL);

    loader.draw(TK_MESH_FILL);

    EXPECT_NEAR(pixelAt(0, 0).r, 204, 4);
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
}

// --- Blend modes ------------------------------------------------------------------

struct BlendCase {
    const char* name;
    int materialBlend;  // -1: the material has no blend value
    tkBlendMode callerMode;
    int expectedGrey;  // colour 100 drawn over a background of 60
};
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class DrawBlendTest : public DrawRecordStateTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(DrawBlendTest, EnablesTheRecordsBlendModeAndKeepsIt) {
    const BlendCase& c = GetParam();
    tkTestMaterial material;
    if (c.materialBlend >= 0) material.blend = c.materialBlend;
    loadSingleMesh(tkxFlatQuad("square", -1, -1, 1, 1), material);
    const tkBlendMode recordMode = loader.meshes.at(0).blendMode;
    loader.setPosition(512, 384, 0);
    glClearColor(60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    tkEnableBlendMode(c.callerMode);
    tkSetColor(100, 100, 100, 255);

    loader.draw(TK_MESH_FILL);

    EXPECT_NEAR(pixelAt(0, 0).g, c.expectedGrey, 2);
    // The last record's mode stays current and, when it blends, in effect.
    EXPECT_EQ(tkGetBlendMode(), recordMode);
    if (recordMode == TK_BLENDMODE_ADD) {
        GLint dst = 0;
        glGetIntegerv(GL_BLEND_DST_RGB, &dst);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(dst, GL_ONE);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DrawBlendTest,
    ::testing::Values(BlendCase{"blendZeroIsAlpha", 0, TK_BLENDMODE_DISABLED, 100},
                      BlendCase{"blendOneIsAdditive", 1, TK_BLENDMODE_DISABLED, 160},
                      BlendCase{"additiveOverCallerAlpha", 1, TK_BLENDMODE_ALPHA, 160},
                      BlendCase{"noBlendValueKeepsCallerAdditive", -1, TK_BLENDMODE_ADD, 160},
                      BlendCase{"noBlendValueWithoutBlending", -1, TK_BLENDMODE_DISABLED, 100}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

}  // namespace
