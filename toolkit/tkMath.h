#pragma once

// Linear remapping of value from [inputMin, inputMax] onto [outputMin, outputMax];
// clamped to the output range only when `clamp` is true. Equal input bounds log a
// warning and give outputMin.
float tkMap(float value, float inputMin, float inputMax, float outputMin, float outputMax,
            bool clamp = false);
