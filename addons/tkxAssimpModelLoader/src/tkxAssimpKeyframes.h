#pragma once
// Key-frame evaluation of one animation channel as pure functions: the key search,
// position and rotation interpolation, stepped scaling and the node matrix they make.
// Every time is in the animation's ticks.
#include <assimp/anim.h>
#include <assimp/matrix4x4.h>
#include <assimp/quaternion.h>
#include <assimp/vector3.h>

// The pair of keys a time falls between and how far along it is.
struct tkxKeySpan {
    unsigned int frame = 0;    // the key at or before the time (key 0 before key 1)
    unsigned int next = 0;     // the key after it; key 0 after the last key
    bool interpolate = false;  // false: take the value of `frame` as it is
    float factor = 0;          // not clamped: outside 0..1 outside the two keys
};

// The last key whose successor is after `time`, searched from key 0; `count` >= 1.
unsigned int tkxFindKeyFrame(const aiVectorKey* keys, unsigned int count, double time);
unsigned int tkxFindKeyFrame(const aiQuatKey* keys, unsigned int count, double time);

// The key pair at `time`; a backward step to the next key is lengthened once by
// `duration` (it wraps from the last key to key 0).
tkxKeySpan tkxFindKeySpan(const aiVectorKey* keys, unsigned int count, double time, double duration);
tkxKeySpan tkxFindKeySpan(const aiQuatKey* keys, unsigned int count, double time, double duration);

// Linear between the two keys; (0, 0, 0) without keys.
aiVector3D tkxInterpolatePosition(const aiVectorKey* keys, unsigned int count, double time,
                                  double duration);
// Spherical between the two keys; the identity without keys.
aiQuaternion tkxInterpolateRotation(const aiQuatKey* keys, unsigned int count, double time,
                                    double duration);
// The value of the key at or before the time, never blended; (1, 1, 1) without keys.
aiVector3D tkxSteppedScaling(const aiVectorKey* keys, unsigned int count, double time);

// Along the shorter arc, falling back to linear weights when the two are within
// 0.0001 of each other; the result is not normalised.
aiQuaternion tkxSlerp(const aiQuaternion& start, const aiQuaternion& end, float factor);

// translation * rotation * scaling for column vectors, the rotation taken from the
// quaternion as it is (not normalised).
aiMatrix4x4 tkxComposeNodeTransform(const aiQuaternion& rotation, const aiVector3D& scaling,
                                    const aiVector3D& position);
