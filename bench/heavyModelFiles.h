#pragma once
#include <string>

// The heavy model written once per run, in a fresh temporary folder that
// removeHeavyModelFiles deletes again.
struct HeavyModelFiles {
    std::string folder;
    std::string collada;  // "heavy.dae"
    std::string assbin;   // "heavy.assbin"
};

// Empty paths when a file could not be written (the reason goes to stderr).
HeavyModelFiles writeHeavyModelFiles();
void removeHeavyModelFiles(const HeavyModelFiles& files);
