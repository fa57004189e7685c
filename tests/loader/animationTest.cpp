// The animation clock and the channel pass over a scene built in the test.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "tkLog.h"
#include "tkTestAllocationCounter.h"
#include "tkTestScene.h"
#include "tkxTestLoader.h"

namespace {

// Three nodes: "arm" under "body" under the root, and a second "arm" deeper in a
// later subtree that a lookup must not reach first.
tkTestScene armScene() {
    // The first "arm" also has a child "hand". Nodes start with identity transforms, so a changed
    // matrix shows that a channel wrote to it.
    tkTestScene s;
    tkTestNode hand{"hand", {}, {}, {}};
    tkTestNode arm{"arm", {}, {}, {hand}};
    tkTestNode otherArm{"arm", {}, {}, {}};
    s.root.children = {{"body", {}, {}, {arm}}, {"other", {}, {}, {otherArm}}};

    // The animation lasts 4 ticks, the figure by which the clock tests scale normalized time.
    tkTestAnimation walk{"walk", 4, 25, {}};
    tkTestChannel armKeys{"arm", {}, {}, {}};
    armKeys.positions = {aiVectorKey(0, aiVector3D(0, 0, 0)), aiVectorKey(2, aiVector3D(4, 0, 0))};
    const float h = std::sqrt(0.5f);
    // With w first, (h, 0, 0, h) is a quarter turn about z, so halfway between the keys lies an
    // eighth turn.
    armKeys.rotations = {aiQuatKey(0, aiQuaternion(1, 0, 0, 0)), aiQuatKey(2, aiQuaternion(h, 0, 0, h))};
    armKeys.scalings = {aiVectorKey(0, aiVector3D(1, 1, 1)), aiVectorKey(1, aiVector3D(2, 2, 2))};
    tkTestChannel missing{"nobody", {aiVectorKey(0, aiVector3D(9, 9, 9))}, {}, {}};
    tkTestChannel handScale{"hand", {}, {}, {aiVectorKey(0, aiVector3D(3, 3, 3))}};
    // The channel without a node comes first, so the pass has to get beyond it to reach "arm" and
    // "hand".
    walk.channels = {missing, armKeys, handScale};

    tkTestAnimation wave{"wave", 10, 25, {}};
    // Moves only "body", which "walk" leaves alone; the tests can thus tell which animation was
    // evaluated.
    wave.channels = {{"body", {aiVectorKey(0, aiVector3D(0, 7, 0))}, {}, {}}};
    s.animations = {walk, wave};
    return s;
}

class ChannelPass : public ::testing::Test {
protected:
    void SetUp() override { loader.adopt(armScene().build()); }
    tkxTestLoader loader;
    aiNode* arm() { return loader.node("arm"); }
};

TEST_F(ChannelPass, WritesTheFirstNodeOfThatNameInPreOrder) {
    loader.updateAnimation(0, 1.0f);
    // The root's second child is "other", and its only child is the second "arm".
    aiNode* second = loader.scene->mRootNode->mChildren[1]->mChildren[0];
    ASSERT_STREQ(second->mName.C_Str(), "arm");
    EXPECT_EQ(second->mTransformation, aiMatrix4x4());
    EXPECT_NE(arm()->mTransformation, aiMatrix4x4());
    EXPECT_EQ(arm(), loader.scene->mRootNode->mChildren[0]->mChildren[0]);
}

TEST_F(ChannelPass, ComposesInterpolatedPositionAndRotationWithSteppedScale) {
    loader.updateAnimation(0, 1.0f);
    const aiMatrix4x4& m = arm()->mTransformation;
    // Halfway: position (2, 0, 0), an eighth turn about z; scaling steps to key 1.
    EXPECT_EQ(m.a4, 2.0f);
    const float c = std::cos(float(M_PI) / 4), s = std::sin(float(M_PI) / 4);
    // The scale of 2 multiplies the rotation: 2 * cos 45° is about 1.414. Scaling blended between
    // its keys would reach 2 at tick 1 as well, since that is exactly the time of the second key.
    EXPECT_NEAR(m.a1, 2 * c, 1e-6);
    EXPECT_NEAR(m.a2, -2 * s, 1e-6);
    EXPECT_NEAR(m.b1, 2 * s, 1e-6);
    EXPECT_NEAR(m.c3, 2.0f, 1e-6);
    EXPECT_EQ(m.d4, 1.0f);
}

TEST_F(ChannelPass, EmptyKeyListsTakeTheDefaultsAndOldMatricesPlayNoPart) {
    aiNode* hand = loader.node("hand");
    // A matrix with scale 2 and translation 1 is planted in the node. Any of it surviving in the
    // result would show that the old transform had been used.
    hand->mTransformation = aiMatrix4x4(2, 0, 0, 1, 0, 2, 0, 1, 0, 0, 2, 1, 0, 0, 0, 1);
    loader.updateAnimation(0, 0.5f);
    aiMatrix4x4 expected;
    expected.a1 = expected.b2 = expected.c3 = 3;  // scaling only; origin, no rotation
    EXPECT_EQ(hand->mTransformation, expected);
}

TEST_F(ChannelPass, SkipsAChannelWhoseNodeIsMissing) {
    loader.updateAnimation(0, 0.5f);
    // "walk" has no channel for "body", so it must still be the identity.
    EXPECT_EQ(loader.node("body")->mTransformation, aiMatrix4x4());
    EXPECT_EQ(loader.node("nobody"), nullptr);
}

TEST_F(ChannelPass, SameTimeGivesBitIdenticalMatricesAfterOtherTimes) {
    loader.updateAnimation(0, 1.3f);
    const aiMatrix4x4 first = arm()->mTransformation;
    // Visits times before the start, past the end and just short of 1.3, so that anything
    // remembered from an earlier evaluation could disturb the repeat.
    for (float t : {0.0f, 3.9f, -2.0f, 17.0f, 1.2999f}) loader.updateAnimation(0, t);
    loader.updateAnimation(0, 1.3f);
    // A byte comparison is stricter than operator==, which would take 0 and -0 as equal.
    EXPECT_EQ(std::memcmp(&first, &arm()->mTransformation, sizeof first), 0);
}

TEST_F(ChannelPass, RecordsTheTimeAndAllocatesNothing) {
    if (!tkTestCountsAllocations()) GTEST_SKIP() << "allocations are not counted in this build";
    // Allocations that happen only on a first evaluation fall before the count is read.
    loader.updateAnimation(0, 0.25f);  // warm up
    const long before = tkTestAllocationCount();
    loader.updateAnimation(0, 1.75f);
    EXPECT_EQ(tkTestAllocationCount(), before);
    EXPECT_EQ(loader.lastUpdateTime, 1.75f);
}

TEST_F(ChannelPass, NodesOnlyTheFormerAnimationMovedKeepItsLastTransform) {
    loader.setTime(1.0f);
    const aiMatrix4x4 armPose = arm()->mTransformation;
    loader.setAnimation(1);
    // A different time from the first call, because a repeated time is not evaluated again and
    // "body" would stay where it was.
    loader.setTime(2.0f);
    EXPECT_EQ(arm()->mTransformation, armPose);
    EXPECT_EQ(loader.node("body")->mTransformation.b4, 7.0f);
}

class Clock : public ::testing::Test {
protected:
    // At the verbose level nothing is filtered out, so an empty capture shows that no message was
    // logged. TearDown sets the level to warnings again.
    void SetUp() override { tkSetLogLevel(TK_LOG_VERBOSE); }
    void TearDown() override { tkSetLogLevel(TK_LOG_WARNING); }
};

TEST_F(Clock, SetAnimationLimitsTheIndex) {
    tkTestScene three = armScene();
    // The copy makes three animations, so the highest valid index is 2.
    three.animations.push_back(three.animations[0]);
    tkxTestLoader animated;
    animated.adopt(three.build());
    tkxTestLoader still;
    still.adopt(tkTestScene().build());
    tkxTestLoader none;
    const struct {
        tkxTestLoader* loader;
        int requested, selected;
    } cases[] = {{&animated, 1, 1}, {&animated, 5, 2}, {&animated, 3, 2}, {&animated, -1, 0},
                 {&animated, -100, 0}, {&still, 0, 0}, {&still, 4, 0}, {&none, 2, 0}};
    for (const auto& c : cases) {
        // Starting from 1 shows that an expected 0 was really written by the call.
        c.loader->currentAnimation = 1;
        testing::internal::CaptureStdout();
        c.loader->setAnimation(c.requested);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(c.loader->currentAnimation, c.selected) << c.requested;
    }
}

TEST_F(Clock, WithoutAModelEveryCallWarnsOnceAndChangesNothing) {
    tkxTestLoader loader;
    // The unary plus turns the lambdas into plain function pointers; a braced list needs one
    // common type.
    for (auto call : {+[](tkxTestLoader& l) { l.setNormalizedTime(0.5f); },
                      +[](tkxTestLoader& l) { l.setTime(3.0f); }}) {
        testing::internal::CaptureStdout();
        call(loader);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "TK: TK_LOG_WARNING: No Model Loaded\n");
        EXPECT_EQ(loader.animationTime, 0.0f);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(loader.getAnimationCount(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TK: TK_LOG_WARNING: No Model Loaded\n");
}

TEST_F(Clock, ASceneWithoutAnimationsIgnoresTimesSilently) {
    tkxTestLoader loader;
    // A default test scene is a model without animations, so the calls get past the missing-model
    // warning and still must leave the clock alone.
    loader.adopt(tkTestScene().build());
    testing::internal::CaptureStdout();
    loader.setNormalizedTime(0.5f);
    loader.setTime(2.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(loader.animationTime, 0.0f);
}

TEST_F(Clock, NormalizedTimeScalesByTheDurationWithoutClamping) {
    tkxTestLoader loader;
    loader.adopt(armScene().build());
    const struct {
        float t, ticks;
    } cases[] = {{0.5f, 2.0f}, {2.0f, 8.0f}, {-0.25f, -1.0f}, {47.5f, 190.0f}};
    // With the duration of 4, 0.5 gives tick 2, -0.25 gives -1 and 47.5 gives 190. The products
    // are exact in float, so equality can be demanded.
    for (const auto& c : cases) {
        loader.setNormalizedTime(c.t);
        EXPECT_EQ(loader.animationTime, c.ticks);
        EXPECT_EQ(loader.lastUpdateTime, c.ticks);
    }
}

TEST_F(Clock, TheSameTimeIsNotEvaluatedAgainEvenAfterSwitchingAnimation) {
    tkxTestLoader loader;
    loader.adopt(armScene().build());
    loader.setTime(1.0f);
    aiNode* arm = loader.node("arm");
    arm->mTransformation = aiMatrix4x4();  // a marker an evaluation would overwrite
    loader.setAnimation(1);
    // The time equals the last one evaluated, so the call does nothing even though another
    // animation is now selected: the marker stays and "body" has not moved.
    loader.setTime(1.0f);
    EXPECT_EQ(arm->mTransformation, aiMatrix4x4());
    EXPECT_EQ(loader.node("body")->mTransformation, aiMatrix4x4());
    loader.setTime(std::nanf(""));  // never equal: always evaluated
    // The NaN time got an evaluation, and the single position key of "wave" yields y = 7 whatever
    // the time.
    EXPECT_EQ(loader.node("body")->mTransformation.b4, 7.0f);
}

}  // namespace
