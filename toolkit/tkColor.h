#pragma once

// Four components stored exactly as given: no clamping, no scaling.
template <class T>
struct tkColor_ {
    T r = 0, g = 0, b = 0, a = 0;
    tkColor_() = default;
    tkColor_(T r_, T g_, T b_, T a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const tkColor_& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const tkColor_& o) const { return !(*this == o); }
};

using tkFloatColor = tkColor_<float>;
