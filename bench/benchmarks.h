#pragma once
#include <string>

#include "benchLoader.h"

// Each figure registers a loader side and its baseline under "<figure>/<model>/<side>";
// the ratio reporter pairs them by these names.

// loadModel(path, false) then clear(), against Assimp's import and release alone.
void registerLoadBenchmarks(const std::string& model, const std::string& path, int repetitions);

// setNormalizedTime over times spread across the animation, then
// getCurrentAnimatedMesh(0), against the reference kernel; both count weights/s.
void registerStepBenchmarks(const std::string& model, BenchLoader& loader);
// True when the kernel's positions and normals equal the loader's, bit for bit, at
// several times (mismatches are described on stderr).
bool kernelMatchesLoader(BenchLoader& loader);

// updateGLResources of the records an evaluation marked, against glBufferSubData of
// the same bytes into buffers of the same size and usage.
void registerUploadBenchmarks(const std::string& model, BenchLoader& loader);
