/*
 * Holds three adjacent floats, zero by default, which tkVboMesh uploads directly as vertex data.
 */
#pragma once

struct tkVec3f {
    float x = 0, y = 0, z = 0;
    tkVec3f() = default;
    tkVec3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    bool operator==(const tkVec3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const tkVec3f& o) const { return !(*this == o); }
};
