/*
 * Reads this process's memory figures from the Linux /proc files, and resets the peak there so
 * that a later reading covers only what followed.
 */
#include "residentMemory.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/resource.h>

ResidentMemory readResidentMemory() {
    ResidentMemory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    bool haveCurrent = false, havePeak = false;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) haveCurrent = std::sscanf(line.c_str() + 6, "%ld", &memory.currentKb) == 1;
        if (line.rfind("VmHWM:", 0) == 0) havePeak = std::sscanf(line.c_str() + 6, "%ld", &memory.peakKb) == 1;
    }
    if (!haveCurrent || !havePeak) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        memory.currentKb = memory.peakKb = usage.ru_maxrss;
    }
    return memory;
}

bool resetPeakResidentMemory() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    // The stream buffers the write, so a refusal by the kernel shows in the stream's state only
    // after the flush.
    clearRefs.flush();
    return bool(clearRefs);
}
