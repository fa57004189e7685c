#pragma once
// How the fuzz target reads one input: the first byte picks the model format (and
// whether the load is optimised), the remaining bytes are the model file. The seed
// maker writes seeds in the same layout, so both sides share this table.
#include <cstddef>
#include <cstdint>
#include <string>

inline const char* const tkxFuzzExtensions[] = {".dae", ".obj", ".assbin", ".ply", ".stl", ".x"};
inline constexpr int tkxFuzzExtensionCount = 6;

inline const char* tkxFuzzExtensionFor(uint8_t selector) { return tkxFuzzExtensions[selector % tkxFuzzExtensionCount]; }
inline bool tkxFuzzOptimizeFor(uint8_t selector) { return (selector / tkxFuzzExtensionCount) % 2 == 1; }

// The selector byte that gives `extension` (one of the table's entries) and `optimize`.
inline uint8_t tkxFuzzSelectorFor(const std::string& extension, bool optimize) {
    for (int i = 0; i < tkxFuzzExtensionCount; ++i) {
        if (extension == tkxFuzzExtensions[i]) return static_cast<uint8_t>(i + (optimize ? tkxFuzzExtensionCount : 0));
    }
    return 0;
}
