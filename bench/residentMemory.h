#pragma once

// Resident memory of this process in kB: current (VmRSS) and the high-water mark
// (VmHWM) from /proc/self/status; without /proc, both are getrusage's peak.
struct ResidentMemory {
    long currentKb = 0;
    long peakKb = 0;
};
ResidentMemory readResidentMemory();

// Lowers the high-water mark to the current resident size (Linux clear_refs "5"),
// so a following peak belongs to what runs after it. False when refused.
bool resetPeakResidentMemory();
