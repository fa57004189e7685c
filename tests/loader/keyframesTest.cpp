// Key search, interpolation, slerp and the node matrix, as pure functions.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tkxAssimpKeyframes.h"

namespace {

// Feeds small hand-made key arrays to the free functions declared in tkxAssimpKeyframes.h and
// compares what they return with values worked out by hand. The cases climb in layers: finding the
// key at a time, blending from it to its successor for positions, scalings and rotations, then
// composing one node matrix from the three results. Nothing is shared between tests and no scene
// or GL state is needed. vectorKeys gives each key the value (x, 2x, -x), so a function that mixes
// up its components cannot pass by accident.
std::vector<aiVectorKey> vectorKeys(std::vector<std::pair<double, float>> timesAndX) {
    std::vector<aiVectorKey> keys;
    for (auto [t, x] : timesAndX) keys.push_back(aiVectorKey(t, aiVector3D(x, 2 * x, -x)));
    return keys;
}

// The times need not be sorted or distinct, because some rows check what the search does with keys
// that go back in time or coincide.
struct FrameCase {
    std::vector<double> times;
    double t;
    unsigned frame;
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << "t " << c.t; }
};

class KeySearch : public ::testing::TestWithParam<FrameCase> {};

// The expected frame is the first index whose successor is strictly later than t, or the last
// index when there is none. With times 0, 2, 1 and t 1.5 the walk stops at once, since 2 is later;
// with t 2.5 neither successor is later, so it ends at 2. Vector and quaternion keys go through
// the same rows because both kinds must be searched alike.
TEST_P(KeySearch, FindsTheLastKeyWhoseSuccessorIsLater) {
    const FrameCase& c = GetParam();
    std::vector<aiVectorKey> keys;
    for (double t : c.times) keys.push_back(aiVectorKey(t, aiVector3D()));
    EXPECT_EQ(tkxFindKeyFrame(keys.data(), unsigned(keys.size()), c.t), c.frame);
    std::vector<aiQuatKey> quats;
    for (double t : c.times) quats.push_back(aiQuatKey(t, aiQuaternion()));
    EXPECT_EQ(tkxFindKeyFrame(quats.data(), unsigned(quats.size()), c.t), c.frame);
}

INSTANTIATE_TEST_SUITE_P(Times, KeySearch,
                         ::testing::Values(FrameCase{{0, 1, 2}, -1, 0},   // before key 0
                                           FrameCase{{0, 1, 2}, 0, 0},    // at key 0
                                           FrameCase{{0, 1, 2}, 0.5, 0},  // between
                                           FrameCase{{0, 1, 2}, 1, 1},    // at a key
                                           FrameCase{{0, 1, 2}, 2, 2},    // at the last
                                           FrameCase{{0, 1, 2}, 9, 2},    // past the last
                                           FrameCase{{1, 2, 3}, 0, 0},    // before a late key 0
                                           FrameCase{{5}, 7, 0},          // one key
                                           FrameCase{{0, 2, 1}, 1.5, 0},  // stops at a later key
                                           FrameCase{{0, 2, 1}, 2.5, 2},  // walks on past a drop
                                           FrameCase{{1, 1}, 1, 1}));     // equal times

// Note the order of the two times in a row: the animation's duration comes first, then the time
// asked for.
struct PositionCase {
    const char* what;
    std::vector<std::pair<double, float>> keys;
    double duration, t;
    float x;  // expected x; y = 2x, z = -x
    friend void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.what; }
};

class PositionInterpolation : public ::testing::TestWithParam<PositionCase> {};

// Exact comparison works because the rows use factors and values that a float holds without
// rounding, such as 0.5 and 20.
TEST_P(PositionInterpolation, GivesTheLinearValue) {
    const PositionCase& c = GetParam();
    const std::vector<aiVectorKey> keys = vectorKeys(c.keys);
    const aiVector3D p = tkxInterpolatePosition(keys.data(), unsigned(keys.size()), c.t, c.duration);
    EXPECT_EQ(p.x, c.x) << c.what;
    EXPECT_EQ(p.y, 2 * c.x) << c.what;
    EXPECT_EQ(p.z, -c.x) << c.what;
}

// Past the last key the span runs to key 0 one duration later. With the last key at 2 and a
// duration of 4 it is 0 - 2 + 4 = 2 long, so t 3 gives factor 0.5 and x 10, and t 5 gives factor
// 1.5 and x -10. When that length is zero or negative, as with durations 2 and 1, the key is held,
// which also avoids dividing by zero. Before key 0 the factor is negative: keys at 2 and 4 with t
// 0 give -1, hence 10 - 10 = 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionInterpolation,
    ::testing::Values(
        PositionCase{"halfway between keys 0 and 1", {{0, 0}, {1, 10}, {2, 20}}, 4, 0.5, 5},
        PositionCase{"at key 1 exactly", {{0, 0}, {1, 10}, {2, 20}}, 4, 1, 10},
        PositionCase{"before key 0 extrapolates backwards", {{0, 0}, {1, 10}, {2, 20}}, 4, -1, -10},
        PositionCase{"at the last key, next is key 0 a duration later", {{0, 0}, {1, 10}, {2, 20}}, 4, 2, 20},
        PositionCase{"past the last key moves toward key 0", {{0, 0}, {1, 10}, {2, 20}}, 4, 3, 10},
        PositionCase{"and beyond it once the factor passes 1", {{0, 0}, {1, 10}, {2, 20}}, 4, 5, -10},
        PositionCase{"last key at the duration holds", {{0, 0}, {1, 10}, {2, 20}}, 2, 5, 20},
        PositionCase{"a span the duration leaves negative holds", {{0, 0}, {1, 10}, {2, 20}}, 1, 5, 20},
        PositionCase{"one key at every time", {{3, 7}}, 10, -4, 7},
        PositionCase{"equal key times hold key 0 before them", {{1, 4}, {1, 8}}, 0, 0, 4},
        PositionCase{"equal key times hold the last at them", {{1, 4}, {1, 8}}, 0, 1, 8},
        PositionCase{"a late key 0 is extrapolated to", {{2, 10}, {4, 20}}, 4, 0, 0}));

// A null array is allowed as long as the count is zero, so the count has to be tested before the
// first key is read.
TEST(PositionInterpolationDefaults, NoKeysGiveTheOrigin) {
    const aiVector3D p = tkxInterpolatePosition(nullptr, 0, 1.0, 2.0);
    EXPECT_EQ(p, aiVector3D(0, 0, 0));
}

TEST(SteppedScaling, HoldsTheKeyAtOrBeforeTheTimeWithoutBlending) {
    const std::vector<aiVectorKey> keys = vectorKeys({{0, 1}, {1, 3}, {2, 5}});
    const struct {
        double t;
        float x;
    } cases[] = {{-1, 1}, {0.99, 1}, {1, 3}, {1.5, 3}, {2, 5}, {100, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(tkxSteppedScaling(keys.data(), 3, c.t).x, c.x) << "t " << c.t;
    }
    // Without keys the neutral scale is one, not zero; a zero scale would collapse the node to a
    // point.
    EXPECT_EQ(tkxSteppedScaling(nullptr, 0, 1.0), aiVector3D(1, 1, 1));
}

// Tells a spherical result, which keeps length 1, from a linear one, which cuts across the arc and
// comes out shorter.
float length(const aiQuaternion& q) {
    return std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
}

// A quaternion holds half the angle, so a quarter turn has w = z = cos 45 degrees = h, and the
// eighth turn halfway has a half angle of 22.5 degrees, pi / 8.
TEST(Slerp, HalfwayBetweenIdentityAndAQuarterTurnIsAnEighthTurn) {
    const float h = std::sqrt(0.5f);
    const aiQuaternion q = tkxSlerp(aiQuaternion(1, 0, 0, 0), aiQuaternion(h, 0, 0, h), 0.5f);
    EXPECT_NEAR(q.w, std::cos(M_PI / 8), 1e-6);
    EXPECT_NEAR(q.z, std::sin(M_PI / 8), 1e-6);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
}

// A quaternion and its negation are the same rotation, but here the dot product is -h. Without
// flipping one end the blend would go the long way round and give about w 0.38, z -0.92 instead of
// w 0.92, z 0.38.
TEST(Slerp, TakesTheShorterArcWhenTheDotProductIsNegative) {
    const float h = std::sqrt(0.5f);
    // The same quarter turn, written with the opposite sign.
    const aiQuaternion q = tkxSlerp(aiQuaternion(1, 0, 0, 0), aiQuaternion(-h, 0, 0, -h), 0.5f);
    EXPECT_NEAR(q.w, std::cos(M_PI / 8), 1e-6);
    EXPECT_NEAR(q.z, std::sin(M_PI / 8), 1e-6);
}

// The expected values repeat the linear formula in float arithmetic, so they can be compared
// exactly. The length comes out near 0.99999, short of 1 by more than the margin, which shows that
// nothing rescaled the result.
TEST(Slerp, WithinTheThresholdUsesLinearWeightsAndDoesNotNormalise) {
    // 1 - cosom = 0.00005, inside 0.0001.
    const float c = 0.99995f, s = std::sqrt(1 - c * c);
    const aiQuaternion q = tkxSlerp(aiQuaternion(1, 0, 0, 0), aiQuaternion(c, s, 0, 0), 0.25f);
    EXPECT_EQ(q.w, 0.75f * 1.0f + 0.25f * c);
    EXPECT_EQ(q.x, 0.25f * s);
    EXPECT_LT(length(q), 1.0f - 1e-6f);

    // A dot product above 1 takes the same weights.
    const aiQuaternion big = tkxSlerp(aiQuaternion(1, 0, 0, 0), aiQuaternion(2, 0, 0, 0), 0.5f);
    // The weights give 0.5 * 1 + 0.5 * 2. The spherical formula could not be used here, as the arc
    // cosine of 2 is not a number.
    EXPECT_EQ(big.w, 1.5f);
}

// Both checks are needed to show which branch ran: linear weights would give w 0.99975 and a
// length of about 0.999875, while the spherical ones give w near 0.999875 and length 1.
TEST(Slerp, JustOutsideTheThresholdStaysOnTheSphere) {
    // 1 - cosom = 0.0005: outside 0.0001 (but inside the wider 0.001 some libraries use).
    const float c = 0.9995f, s = std::sqrt(1 - c * c);
    const aiQuaternion q = tkxSlerp(aiQuaternion(1, 0, 0, 0), aiQuaternion(c, s, 0, 0), 0.5f);
    EXPECT_NEAR(length(q), 1.0f, 1e-6f);
    EXPECT_NE(q.w, 0.5f * 1.0f + 0.5f * c);
}

// The factor is not clamped to 0..1, since times before the first key or far past the last produce
// factors outside it.
TEST(Slerp, FactorOutsideTheKeysExtrapolates) {
    const float h = std::sqrt(0.5f);
    const aiQuaternion q = tkxSlerp(aiQuaternion(1, 0, 0, 0), aiQuaternion(h, 0, 0, h), 2.0f);
    // Twice a quarter turn: a half turn about z.
    EXPECT_NEAR(q.w, 0, 1e-6);
    EXPECT_NEAR(q.z, 1, 1e-6);
}

// Rotations follow the same span rules as positions: factor 0.5 at time 1 gives the eighth turn.
TEST(RotationInterpolation, UsesTheSpanAndKeyRules) {
    const float h = std::sqrt(0.5f);
    const std::vector<aiQuatKey> keys = {aiQuatKey(0, aiQuaternion(1, 0, 0, 0)),
                                         aiQuatKey(2, aiQuaternion(h, 0, 0, h))};
    const aiQuaternion mid = tkxInterpolateRotation(keys.data(), 2, 1.0, 2.0);
    EXPECT_NEAR(mid.z, std::sin(M_PI / 8), 1e-6);
    // Last key at the duration: the wrap to key 0 spans nothing, the key holds.
    const aiQuaternion held = tkxInterpolateRotation(keys.data(), 2, 7.0, 2.0);
    // Exact equality holds only if the key is returned as it stands, without passing through the
    // slerp.
    EXPECT_EQ(held, keys[1].mValue);
    const aiQuaternion none = tkxInterpolateRotation(nullptr, 0, 1.0, 2.0);
    EXPECT_EQ(none, aiQuaternion(1, 0, 0, 0));
}

// Key 0 comes round again at 1 + 6 = 7, so the span from the last key at 3 is 4 long, and time 4
// is one unit into it.
TEST(KeySpan, WrapsFromTheLastKeyToKeyZeroWithTheDurationCorrection) {
    const std::vector<aiVectorKey> keys = vectorKeys({{1, 0}, {3, 10}});
    const tkxKeySpan span = tkxFindKeySpan(keys.data(), 2, 4.0, 6.0);
    EXPECT_EQ(span.frame, 1u);
    EXPECT_EQ(span.next, 0u);
    EXPECT_TRUE(span.interpolate);
    EXPECT_EQ(span.factor, 0.25f);  // (4 - 3) / (1 - 3 + 6)
}

// aiMatrix4x4 stores its entries row by row from a1 to d4, so reading 16 floats from a1 matches
// the order in which the rows are written in the tests.
void expectMatrix(const aiMatrix4x4& m, const float (&rows)[16]) {
    const float* got = &m.a1;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], rows[i]) << "entry " << i;
}

TEST(NodeTransform, IdentityRotationPutsScaleOnTheDiagonalAndPositionInColumnFour) {
    const aiMatrix4x4 m = tkxComposeNodeTransform(aiQuaternion(1, 0, 0, 0), aiVector3D(2, 3, 4),
                                                  aiVector3D(5, 6, 7));
    expectMatrix(m, {2, 0, 0, 5, 0, 3, 0, 6, 0, 0, 4, 7, 0, 0, 0, 1});
}

// The scale multiplies whole columns: b2 is (1 - 2 * 1 * 1) * 2 = -2, b3 is -2 * 1 * 2 * 3 = -12
// and c2 is 2 * 1 * 2 * 2 = 8. Normalising first would make b2 0.6 * 2 instead.
TEST(NodeTransform, UsesTheQuaternionWithoutNormalisingIt) {
    // w 2, x 1: every entry of the table is a small integer.
    const aiMatrix4x4 m = tkxComposeNodeTransform(aiQuaternion(2, 1, 0, 0), aiVector3D(1, 2, 3),
                                                  aiVector3D(0, 0, 0));
    expectMatrix(m, {1, 0, 0, 0, 0, -2, -12, 0, 0, 8, -3, 0, 0, 0, 0, 1});
}

// (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (10, 2, 0). Turning before
// scaling would leave y at 1, because only x is doubled.
TEST(NodeTransform, ScalesFirstThenRotatesThenTranslates) {
    const float h = std::sqrt(0.5f);
    const aiMatrix4x4 m = tkxComposeNodeTransform(aiQuaternion(h, 0, 0, h), aiVector3D(2, 1, 1),
                                                  aiVector3D(10, 0, 0));
    aiVector3D p(1, 0, 0);
    p *= m;
    EXPECT_NEAR(p.x, 10, 1e-6);
    EXPECT_NEAR(p.y, 2, 1e-6);
    EXPECT_NEAR(p.z, 0, 1e-6);
}

// All four components are exact in binary, so the products carry no rounding. For example, a2 is 2
// * (-0.1875 - 0.5) = -1.375 and b1 is 2 * (-0.1875 + 0.5) = 0.625.
TEST(NodeTransform, GeneralQuaternionFollowsTheTable) {
    const float w = 0.5f, x = 0.25f, y = -0.75f, z = 1.0f;
    const aiMatrix4x4 m = tkxComposeNodeTransform(aiQuaternion(w, x, y, z), aiVector3D(1, 1, 1),
                                                  aiVector3D(0, 0, 0));
    // Entries that differ only in the sign of a product catch swapped terms.
    EXPECT_EQ(m.a2, 2 * (x * y - z * w));
    EXPECT_EQ(m.b1, 2 * (x * y + z * w));
    EXPECT_EQ(m.a3, 2 * (x * z + y * w));
    EXPECT_EQ(m.c1, 2 * (x * z - y * w));
    EXPECT_EQ(m.b3, 2 * (y * z - x * w));
    EXPECT_EQ(m.c2, 2 * (y * z + x * w));
}

}  // namespace
