/*
 * Reads /proc/self/status line by line up to the VmRSS: entry and parses the number after that
 * six-character label.
 */
#include "residentMemory.h"

#include <fstream>
#include <sstream>
#include <string>

long residentMemoryKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        long kb = 0;
        fields >> kb;
        return kb;
    }
    return 0;
}
