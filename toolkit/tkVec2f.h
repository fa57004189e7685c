/*
 * Holds two floats, zero by default; equality is exact, with no tolerance.
 */
#pragma once

struct tkVec2f {
    float x = 0, y = 0;
    tkVec2f() = default;
    tkVec2f(float x_, float y_) : x(x_), y(y_) {}
    bool operator==(const tkVec2f& o) const { return x == o.x && y == o.y; }
    bool operator!=(const tkVec2f& o) const { return !(*this == o); }
};
