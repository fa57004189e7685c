#pragma once
#include <sstream>
#include <string>
#include <vector>

// Splits captured console output into its lines.
inline std::vector<std::string> tkTestLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
