/*
 * Maps a value linearly from one range to another, optionally limited to the output range.
 */
#include "tkMath.h"

#include <cfloat>
#include <cmath>

#include "tkLog.h"

float tkMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp) {
    if (std::fabs(inputMin - inputMax) < FLT_EPSILON) {
        tkLog(TK_LOG_WARNING, std::string("tkMap: avoiding possible divide by zero, check inputMin and inputMax\n"));
        return outputMin;
    }
    // For example 5 from 0..10 into 100..200 gives 0.5 * 100 + 100 = 150.
    float out = (value - inputMin) / (inputMax - inputMin) * (outputMax - outputMin) + outputMin;
    if (clamp) {
        // The output range may run downwards, so its ends are sorted first.
        const float lo = outputMin < outputMax ? outputMin : outputMax;
        const float hi = outputMin < outputMax ? outputMax : outputMin;
        if (out < lo) out = lo;
        if (out > hi) out = hi;
    }
    return out;
}
