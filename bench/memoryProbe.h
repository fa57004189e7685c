#pragma once
#include <string>

// Memory is measured in a fresh process (this executable started again with a probe
// argument), so nothing an earlier benchmark allocated or freed shows in it. Every
// probe first opens the window, then takes its baseline.

// Resident memory around one import of `file`: the baseline before it, the peak
// during it and what stays resident while the model is held. `byLoader` picks
// loadModel(file, false) over Assimp's import alone.
struct ImportPeak {
    bool ok = false;
    long baselineKb = 0;
    long peakKb = 0;
    long heldKb = 0;
};
ImportPeak probeImportPeak(const std::string& file, bool byLoader);

// Resident memory of a loaded `file` after `earlySteps` and after `lateSteps`
// animation steps, each a setNormalizedTime, a getCurrentAnimatedMesh(0) and a draw.
constexpr int earlySteps = 100;
constexpr int lateSteps = 10000;
struct StepMemory {
    bool ok = false;
    long earlyKb = 0;
    long lateKb = 0;
};
StepMemory probeStepMemory(const std::string& file);

// The child's side: runs the probe `argv` asks for and returns its exit status, or
// -1 when `argv` asks for none.
int runProbeFromArguments(int argc, char** argv);
