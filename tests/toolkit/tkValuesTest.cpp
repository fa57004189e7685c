/*
 * Checks the parts that run without the OpenGL fixture: remapping a number between ranges, turning
 * numbers into text, and the value types for colours, meshes and materials. Mapping and precision
 * cases come from tables that put the expected result beside the input. The value types are filled
 * and read back, and must return what they were given without clamping or reordering.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tkColor.h"
#include "tkMaterial.h"
#include "tkMath.h"
#include "tkMesh.h"
#include "tkToString.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

struct MapCase {
    float value, inMin, inMax, outMin, outMax;
    bool clamp;
    float expected;
};

// The result is outMin + (value - inMin) / (inMax - inMin) * (outMax - outMin). For 2.5 in 10 to 0
// the fraction is -7.5 / -10 = 0.75. For 15 in 0 to 10 onto 100 to 0 the raw result is -50, which
// clamps to 0: the lower limit is the smaller output bound, not simply outMin.
const MapCase kMapCases[] = {
    {5, 0, 10, 0, 100, false, 50},
    {0, 0, 10, 100, 200, false, 100},
    {10, 0, 10, 100, 200, false, 200},
    {15, 0, 10, 0, 100, false, 150},   // extrapolates without clamping
    {-5, 0, 10, 0, 100, false, -50},
    {15, 0, 10, 0, 100, true, 100},    // clamped to the output range
    {-5, 0, 10, 0, 100, true, 0},
    {15, 0, 10, 100, 0, true, 0},      // reversed output range clamps too
    {-5, 0, 10, 100, 0, true, 100},
    {2.5f, 10, 0, 0, 1, false, 0.75f}, // reversed input range
    {5, 0, 10, 0, 100, true, 50},
};

TEST(Map, LinearRemappingClampedOnlyWhenAsked) {
    for (const MapCase& c : kMapCases) {
        SCOPED_TRACE(testing::Message() << c.value << " in [" << c.inMin << ", " << c.inMax << "] clamp "
                                        << c.clamp);
        EXPECT_FLOAT_EQ(tkMap(c.value, c.inMin, c.inMax, c.outMin, c.outMax, c.clamp), c.expected);
    }
}

TEST(Map, EqualInputBoundsWarnAndGiveTheFirstOutputValue) {
    for (const bool clamp : {false, true}) {
        CaptureStdout();
        // Both input bounds are 2, so the fraction would divide by zero. The first output bound,
        // 7, comes back instead, with or without clamping.
        const float result = tkMap(3, 2, 2, 7, 9, clamp);
        const std::string printed = GetCapturedStdout();
        EXPECT_EQ(result, 7);
        EXPECT_EQ(printed,
                  "TK: TK_LOG_WARNING: tkMap: avoiding possible divide by zero, check inputMin and inputMax\n");
    }
}

TEST(ToString, IntegersInPlainDecimal) {
    EXPECT_EQ(tkToString(0), "0");
    EXPECT_EQ(tkToString(42), "42");
    EXPECT_EQ(tkToString(-1), "-1");
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first would
    // overflow.
    EXPECT_EQ(tkToString(INT_MIN), "-2147483648");
    // This is above INT_MAX, so passing it through an int would lose the value.
    EXPECT_EQ(tkToString(4000000000u), "4000000000");
}

struct PrecisionCase {
    double value;
    int precision;
    const char* expected;
};

// 59.996 carries into the whole part and keeps both zeros, a precision of 0 drops the decimal
// point too, and 1e6 must not switch to an exponent.
const PrecisionCase kPrecisionCases[] = {
    {59.996, 2, "60.00"}, {60, 2, "60.00"},  {0.125, 1, "0.1"},  {3.14159, 0, "3"},
    {-2.5, 3, "-2.500"},  {1e6, 2, "1000000.00"}, {0.0, 2, "0.00"},
};

TEST(ToString, FixedNotationWithThePrecisionGiven) {
    for (const PrecisionCase& c : kPrecisionCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(tkToString(c.value, c.precision), c.expected);
    }
    EXPECT_EQ(tkToString(123.456f, 2), "123.46");
}

TEST(Color, StoresComponentsUnchanged) {
    // Three of the values lie outside 0 to 1, where clamping would change them, and all four are
    // exact in a float, so plain equality works.
    const tkFloatColor c(2.5f, -1.f, 300.f, 0.25f);
    EXPECT_EQ(c.r, 2.5f);
    EXPECT_EQ(c.g, -1.f);
    EXPECT_EQ(c.b, 300.f);
    EXPECT_EQ(c.a, 0.25f);
}

TEST(Mesh, DefaultIsEmptyTrianglesWithoutName) {
    const tkMesh m;
    EXPECT_TRUE(m.getVertices().empty());
    EXPECT_TRUE(m.getNormals().empty());
    EXPECT_TRUE(m.getTexCoords().empty());
    EXPECT_TRUE(m.getColors().empty());
    EXPECT_TRUE(m.getIndices().empty());
    EXPECT_EQ(m.getMode(), TK_PRIMITIVE_TRIANGLES);
    EXPECT_EQ(m.getName(), "");
}

TEST(Mesh, AddAppendsClearEmptiesOnlyItsList) {
    tkMesh m;
    m.addVertex({1, 2, 3});
    // Single and bulk adds are mixed, since both must append to the same list in call order.
    m.addVertices({{4, 5, 6}, {7, 8, 9}});
    m.addNormal({0, 0, 1});
    m.addNormals({{0, 1, 0}});
    m.addTexCoord({0.5f, 0.25f});
    m.addColor({1, 0, 0, 1});
    m.addIndex(2);
    m.addIndex(0);
    m.setName("body");
    m.setMode(TK_PRIMITIVE_LINES);

    const std::vector<tkVec3f> vertices = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const std::vector<tkVec3f> normals = {{0, 0, 1}, {0, 1, 0}};
    EXPECT_EQ(m.getVertices(), vertices);
    EXPECT_EQ(m.getNormals(), normals);
    EXPECT_EQ(m.getTexCoords(), std::vector<tkVec2f>{tkVec2f(0.5f, 0.25f)});
    EXPECT_EQ(m.getColors(), std::vector<tkFloatColor>{tkFloatColor(1, 0, 0, 1)});
    // The indices come back as 2, 0: neither sorted nor checked against the vertices.
    EXPECT_EQ(m.getIndices(), (std::vector<tkIndexType>{2, 0}));
    EXPECT_EQ(m.getName(), "body");
    EXPECT_EQ(m.getMode(), TK_PRIMITIVE_LINES);

    // Copied before anything is cleared, so the inequality at the end can only come from the
    // clears.
    tkMesh copy = m;
    m.clearVertices();
    EXPECT_TRUE(m.getVertices().empty());
    EXPECT_EQ(m.getNormals(), normals);
    m.clearNormals();
    EXPECT_TRUE(m.getNormals().empty());
    // Clearing vertices and normals leaves the indices alone, even though they now refer to
    // vertices that are gone.
    EXPECT_EQ(m.getIndices().size(), 2u);
    // Copies are independent values.
    EXPECT_EQ(copy.getVertices(), vertices);
    EXPECT_NE(copy, m);
}

TEST(Material, DefaultValues) {
    const tkMaterial m;
    EXPECT_EQ(m.getDiffuseColor(), tkFloatColor(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(m.getAmbientColor(), tkFloatColor(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(m.getSpecularColor(), tkFloatColor(0, 0, 0, 1));
    EXPECT_EQ(m.getEmissiveColor(), tkFloatColor(0, 0, 0, 1));
    EXPECT_EQ(m.getShininess(), 0.2f);
}

TEST(Material, SettersStoreValuesUnchanged) {
    tkMaterial m;
    // Components below 0 and above 1 are kept as given.
    m.setDiffuseColor({1.5f, -0.5f, 2, 0.5f});
    m.setAmbientColor({0.1f, 0.2f, 0.3f, 0.4f});
    m.setSpecularColor({9, 8, 7, 6});
    m.setEmissiveColor({0, 0.5f, 0, 1});
    // Above OpenGL's limit of 128, yet stored unchanged: the limit is applied in begin(), not in
    // the setter.
    m.setShininess(250);
    EXPECT_EQ(m.getDiffuseColor(), tkFloatColor(1.5f, -0.5f, 2, 0.5f));
    EXPECT_EQ(m.getAmbientColor(), tkFloatColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.getSpecularColor(), tkFloatColor(9, 8, 7, 6));
    EXPECT_EQ(m.getEmissiveColor(), tkFloatColor(0, 0.5f, 0, 1));
    EXPECT_EQ(m.getShininess(), 250);
}
