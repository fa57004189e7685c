#pragma once
#include <string>

#include "benchLoader.h"

// Each figure registers a loader side and its baseline under "<figure>/<model>/<side>";
// the ratio reporter pairs them by these names.

// Steps and uploads take many short repetitions, which the random interleaving
// spreads over the run, so that each side has repetitions outside any busy spell of
// a shared machine.
constexpr int stepRepetitions = 30;
constexpr double stepMinTime = 0.05;  // seconds per repetition

// loadModel(path, false) then clear(), against the same import and the textures'
// decoding and upload by the libraries alone (librariesAlone.h), and its release.
void registerLoadBenchmarks(const std::string& model, const std::string& path, int repetitions);

// The whole step (setNormalizedTime over times spread across the animation, then
// getCurrentAnimatedMesh(0)) and each of its parts: the key frames, the skinning
// pass and the refresh and copy of mesh 0. The skinning pass is measured against the
// reference kernel; both count the weights they apply.
void registerStepBenchmarks(const std::string& model, BenchLoader& loader);
// True when the kernel's positions and normals equal the loader's, bit for bit, at
// several times (mismatches are described on stderr).
bool kernelMatchesLoader(BenchLoader& loader);

// updateGLResources of the records an evaluation marked, against glBufferSubData of
// the same bytes into the same buffers.
void registerUploadBenchmarks(const std::string& model, BenchLoader& loader);
