// The animation clock and the channel pass: each channel of the evaluated animation
// rewrites its node's local transform from the channel's keys alone.
#include <assimp/scene.h>

#include "tkLog.h"
#include "tkMath.h"
#include "tkxAssimpKeyframes.h"
#include "tkxAssimpModelLoader.h"

int tkxAssimpModelLoader::getAnimationCount() {
    // Without a scene the count is 0, so the callers that test it also stop before they
    // dereference the scene.
    if (!scene) {
        tkLog(TK_LOG_WARNING, "No Model Loaded");
        return 0;
    }
    return static_cast<int>(scene->mNumAnimations);
}

void tkxAssimpModelLoader::setAnimation(int animation) {
    const int count = scene ? static_cast<int>(scene->mNumAnimations) : 0;
    // With three animations, 7 selects index 2 and -1 selects 0. Only the index is stored here; no
    // node moves.
    if (animation >= 0 && animation < count) {
        currentAnimation = animation;
    } else if (animation >= count) {
        currentAnimation = count > 0 ? count - 1 : 0;
    } else {
        // A negative index must never reach the animation list.
        currentAnimation = 0;
    }
}

void tkxAssimpModelLoader::setTime(float time) {
    if (getAnimationCount() == 0) return;
    // An unchanged time skips the whole channel and skinning pass. The loader sets animationTime
    // to -1 before asking for time 0, so that the first pose is not skipped here.
    if (time == animationTime) return;
    animationTime = time;
    updateAnimation(static_cast<unsigned int>(currentAnimation), time);
}

void tkxAssimpModelLoader::setNormalizedTime(float time) {
    if (getAnimationCount() == 0) return;
    const float duration = static_cast<float>(scene->mAnimations[currentAnimation]->mDuration);
    // A fraction of the duration becomes ticks: 0.25 of an 80-tick animation is tick 20.
    const float ticks = tkMap(time, 0, 1, 0, duration, false);
    setTime(ticks);
}

// Needs a loaded scene and an index within its animation list; setTime checks the first,
// setAnimation clamps the second.
void tkxAssimpModelLoader::updateAnimation(unsigned int animation, float time) {
    const aiAnimation* anim = scene->mAnimations[animation];
    const double t = time;
    for (unsigned int c = 0; c < anim->mNumChannels; ++c) {
        const aiNodeAnim* channel = anim->mChannels[c];
        // The scene is ours; animating means rewriting its node transforms.
        aiNode* node = const_cast<aiNode*>(
            static_cast<const aiNode*>(scene->mRootNode)->FindNode(channel->mNodeName));
        // A channel whose name matches no node is skipped, and the other channels still apply.
        if (!node) continue;

        const aiVector3D position =
            tkxInterpolatePosition(channel->mPositionKeys, channel->mNumPositionKeys, t, anim->mDuration);
        const aiQuaternion rotation =
            tkxInterpolateRotation(channel->mRotationKeys, channel->mNumRotationKeys, t, anim->mDuration);
        const aiVector3D scaling = tkxSteppedScaling(channel->mScalingKeys, channel->mNumScalingKeys, t);
        // The whole matrix is replaced, not multiplied in, so repeated calls do not accumulate. A
        // node without a channel keeps the transform it has.
        node->mTransformation = tkxComposeNodeTransform(rotation, scaling, position);
    }
    lastUpdateTime = time;
    // Runs after the loop so that skinning sees every channel's node at the same time.
    updateSkinning();
}
