#pragma once
#include <iomanip>
#include <sstream>
#include <string>

// The value in the stream's default form (an integer in plain decimal).
template <class T>
std::string tkToString(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Fixed notation with `precision` decimals.
template <class T>
std::string tkToString(const T& value, int precision) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(precision) << value;
    return out.str();
}
