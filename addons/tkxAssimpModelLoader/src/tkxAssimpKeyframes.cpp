/*
 * Turns a channel's keys and a time into a position, rotation or scaling value, and those three
 * into one node matrix. A linear search picks the current key; the span built on it adds the
 * following key and a blend factor, which position and rotation use while scaling takes the
 * current key alone. The templates serve both key types through their shared mTime member, and the
 * public overloads only forward to them. Nothing is kept between calls, so times may come in any
 * order.
 */
#include "tkxAssimpKeyframes.h"

#include <cmath>

namespace {

template <class Key>
unsigned int findKeyFrame(const Key* keys, unsigned int count, double time) {
    unsigned int frame = 0;
    // The count is unsigned, so 0 would wrap to a huge bound and read past the keys; the value
    // functions below return before searching an empty list.
    while (frame < count - 1) {
        // With keys at 0, 10 and 20, time 10 gives key 1, time 25 gives key 2 and time -5 gives
        // key 0. Of keys sharing one time, the last is taken once that time is reached.
        if (keys[frame + 1].mTime > time) break;
        ++frame;
    }
    return frame;
}

template <class Key>
tkxKeySpan findKeySpan(const Key* keys, unsigned int count, double time, double duration) {
    tkxKeySpan span;
    span.frame = findKeyFrame(keys, count, time);
    // The modulo leads from the last key back to key 0; a single key becomes its own successor,
    // with length 0 and no blending.
    span.next = (span.frame + 1) % count;
    double length = keys[span.next].mTime - keys[span.frame].mTime;
    // With keys at 0 and 20 and a duration of 30, the wrap is 0 - 20 + 30 = 10 ticks long, so time
    // 25 lies halfway back to key 0.
    if (length < 0) length += duration;
    // A length of zero or less keeps interpolate false, which also avoids dividing by zero.
    if (length > 0) {
        span.interpolate = true;
        span.factor = static_cast<float>((time - keys[span.frame].mTime) / length);
    }
    return span;
}

}  // namespace

unsigned int tkxFindKeyFrame(const aiVectorKey* keys, unsigned int count, double time) {
    return findKeyFrame(keys, count, time);
}

unsigned int tkxFindKeyFrame(const aiQuatKey* keys, unsigned int count, double time) {
    return findKeyFrame(keys, count, time);
}

tkxKeySpan tkxFindKeySpan(const aiVectorKey* keys, unsigned int count, double time, double duration) {
    return findKeySpan(keys, count, time, duration);
}

tkxKeySpan tkxFindKeySpan(const aiQuatKey* keys, unsigned int count, double time, double duration) {
    return findKeySpan(keys, count, time, duration);
}

aiVector3D tkxInterpolatePosition(const aiVectorKey* keys, unsigned int count, double time,
                                  double duration) {
    if (count == 0) return aiVector3D(0, 0, 0);
    const tkxKeySpan span = findKeySpan(keys, count, time, duration);
    const aiVector3D& from = keys[span.frame].mValue;
    if (!span.interpolate) return from;
    const aiVector3D& to = keys[span.next].mValue;
    const float f = span.factor;
    return aiVector3D((to.x - from.x) * f + from.x, (to.y - from.y) * f + from.y,
                      (to.z - from.z) * f + from.z);
}

aiQuaternion tkxInterpolateRotation(const aiQuatKey* keys, unsigned int count, double time,
                                    double duration) {
    if (count == 0) return aiQuaternion(1, 0, 0, 0);
    const tkxKeySpan span = findKeySpan(keys, count, time, duration);
    if (!span.interpolate) return keys[span.frame].mValue;
    return tkxSlerp(keys[span.frame].mValue, keys[span.next].mValue, span.factor);
}

aiVector3D tkxSteppedScaling(const aiVectorKey* keys, unsigned int count, double time) {
    // This test must come before the search, which needs at least one key.
    if (count == 0) return aiVector3D(1, 1, 1);
    return keys[findKeyFrame(keys, count, time)].mValue;
}

aiQuaternion tkxSlerp(const aiQuaternion& start, const aiQuaternion& endIn, float factor) {
    aiQuaternion end = endIn;
    float cosom = start.x * end.x + start.y * end.y + start.z * end.z + start.w * end.w;
    // A quaternion and its negation are the same rotation, so flipping the end when the dot
    // product is negative takes the shorter way round.
    if (cosom < 0.0f) {
        cosom = -cosom;
        end.x = -end.x;
        end.y = -end.y;
        end.z = -end.z;
        end.w = -end.w;
    }

    float sclp, sclq;
    // This branch keeps acosf within its domain: a dot product rounded slightly above 1 goes to
    // the linear weights instead. At a right angle between the two (cosom 0) and factor 0.5, both
    // weights are about 0.707.
    if (1.0f - cosom > 0.0001f) {
        const float omega = acosf(cosom);
        const float sinom = sinf(omega);
        sclp = sinf((1.0f - factor) * omega) / sinom;
        sclq = sinf(factor * omega) / sinom;
    } else {
        // Nearly the same rotation: sin(omega) is too small to divide by.
        sclp = 1.0f - factor;
        sclq = factor;
    }

    // The aiQuaternion constructor takes w first.
    return aiQuaternion(sclp * start.w + sclq * end.w, sclp * start.x + sclq * end.x,
                        sclp * start.y + sclq * end.y, sclp * start.z + sclq * end.z);
}

aiMatrix4x4 tkxComposeNodeTransform(const aiQuaternion& q, const aiVector3D& s, const aiVector3D& p) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    aiMatrix4x4 m;
    // Each rotation column is multiplied by one scale component, so scaling acts before rotation,
    // and the fourth column holds the translation. A quarter turn about z (w = z = 0.7071) gives
    // a1 = 0 and b1 = s.x: the x axis turns onto y.
    m.a1 = (1.0f - 2.0f * (y * y + z * z)) * s.x;
    m.a2 = 2.0f * (x * y - z * w) * s.y;
    m.a3 = 2.0f * (x * z + y * w) * s.z;
    m.a4 = p.x;
    m.b1 = 2.0f * (x * y + z * w) * s.x;
    m.b2 = (1.0f - 2.0f * (z * z + x * x)) * s.y;
    m.b3 = 2.0f * (y * z - x * w) * s.z;
    m.b4 = p.y;
    m.c1 = 2.0f * (x * z - y * w) * s.x;
    m.c2 = 2.0f * (y * z + x * w) * s.y;
    m.c3 = (1.0f - 2.0f * (x * x + y * y)) * s.z;
    m.c4 = p.z;
    m.d1 = 0.0f;
    m.d2 = 0.0f;
    m.d3 = 0.0f;
    m.d4 = 1.0f;
    return m;
}
