/*
 * Times a whole animation step of the loader, then its key frames, skinning and mesh copy on their
 * own, beside the reference kernel on the same scene. The benchmarks share one loader and its
 * state: skinning, copy and kernel set no time themselves but work on the pose an earlier
 * evaluation left. kernelMatchesLoader checks that both sides give the same result, which a ratio
 * between them presumes.
 */
#include <cstdio>
#include <cstring>

#include <benchmark/benchmark.h>

#include "benchmarks.h"
#include "ratioReporter.h"
#include "referenceSkinning.h"

namespace {

// 32 normalised times spread over the animation, visited out of order so that each
// step lands on a different part of the key lists than the one before.
float stepTime(unsigned step) { return (float((step * 11) % 32) + 0.5f) / 32.0f; }

// The vertex weights one run applies, for the rates beside the ratios.
void countWeights(benchmark::State& state, size_t weights) { state.counters["weights"] = double(weights); }

// What the viewer does every update: setNormalizedTime, then a copy of mesh 0.
void stepLoader(benchmark::State& state, BenchLoader* loader) {
    unsigned step = 0;
    for (auto _ : state) {
        // Steps 0 to 3 give 0.5/32, 11.5/32, 22.5/32 and 1.5/32; 11 and 32 share no factor, so all
        // 32 times come up before one repeats.
        loader->setNormalizedTime(stepTime(step++));
        tkMesh animated = loader->getCurrentAnimatedMesh(0);
        benchmark::DoNotOptimize(animated.getVertices().data());
    }
}

void stepKeyFrames(benchmark::State& state, BenchLoader* loader) {
    const double duration = loader->importedScene()->mAnimations[0]->mDuration;
    unsigned step = 0;
    for (auto _ : state) {
        // This call takes ticks, not 0..1: with a duration of 64, step 1 asks for 11.5/32 * 64 =
        // 23.
        loader->evaluateKeyFrames(0, float(stepTime(step++) * duration));
        benchmark::ClobberMemory();
    }
}

void stepSkinning(benchmark::State& state, BenchLoader* loader) {
    // Built outside the timed loop, and only for its weight count.
    const ReferenceSkinning weightsOnly(loader->importedScene());
    for (auto _ : state) {
        loader->skin();
        benchmark::ClobberMemory();
    }
    countWeights(state, weightsOnly.weightCount());
}

// The refresh and copy of mesh 0 that follow an evaluation.
void stepCopy(benchmark::State& state, BenchLoader* loader) {
    tkxAssimpMeshHelper& record = loader->records()[0];
    for (auto _ : state) {
        // Without this, iterations after the first would find the cache valid and time the copy
        // alone.
        record.cacheValid = false;
        tkMesh animated = loader->getCurrentAnimatedMesh(0);
        benchmark::DoNotOptimize(animated.getVertices().data());
    }
}

void stepKernel(benchmark::State& state, BenchLoader* loader) {
    ReferenceSkinning kernel(loader->importedScene());
    for (auto _ : state) {
        kernel.run();
        benchmark::DoNotOptimize(kernel.positions(0).data());
        benchmark::ClobberMemory();
    }
    countWeights(state, kernel.weightCount());
}

bool sameBits(const std::vector<aiVector3D>& expected, const void* actual, size_t actualCount) {
    // Comparing sizes first keeps memcmp inside both arrays. Bits are stricter than ==: 0.0 and
    // -0.0 differ.
    return expected.size() == actualCount && std::memcmp(expected.data(), actual, actualCount * sizeof(aiVector3D)) == 0;
}

}  // namespace

// Registration keeps the loader's address and the benchmarks run later, so the loader must outlive
// that run.
void registerStepBenchmarks(const std::string& model, BenchLoader& loader) {
    const std::string prefix = "step/" + model + "/";
    for (auto* b : {benchmark::RegisterBenchmark((prefix + "loader").c_str(), stepLoader, &loader),
                    benchmark::RegisterBenchmark((prefix + "keyFrames").c_str(), stepKeyFrames, &loader),
                    benchmark::RegisterBenchmark((prefix + "skinning").c_str(), stepSkinning, &loader),
                    benchmark::RegisterBenchmark((prefix + "copy").c_str(), stepCopy, &loader),
                    benchmark::RegisterBenchmark((prefix + "kernel").c_str(), stepKernel, &loader)}) {
        b->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(stepRepetitions)->MinTime(stepMinTime)
            ->ReportAggregatesOnly(true);
        addFastestRepetition(b);
    }
}

// Moves the loader through eight times and leaves it at the last, stepTime(7) = 13.5/32.
bool kernelMatchesLoader(BenchLoader& loader) {
    const aiScene* scene = loader.importedScene();
    if (!scene) return false;
    ReferenceSkinning kernel(scene);
    bool match = true;
    for (unsigned step = 0; step < 8; ++step) {
        loader.setNormalizedTime(stepTime(step));
        const tkMesh animated = loader.getCurrentAnimatedMesh(0);
        // Must follow setNormalizedTime: the kernel reads the node hierarchy as that call posed
        // it, and would otherwise be a step behind.
        kernel.run();
        static_assert(sizeof(tkVec3f) == sizeof(aiVector3D), "both are three floats");
        bool stepMatch = sameBits(kernel.positions(0), animated.getVertices().data(), animated.getVertices().size()) &&
                         sameBits(kernel.normals(0), animated.getNormals().data(), animated.getNormals().size());
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            // The kernel's arrays are empty for a boneless mesh, so there is nothing to compare.
            if (scene->mMeshes[m]->mNumBones == 0) continue;
            const tkxAssimpMeshHelper& record = loader.records()[m];
            stepMatch = stepMatch &&
                        sameBits(kernel.positions(m), record.animatedPositions.data(), record.animatedPositions.size()) &&
                        sameBits(kernel.normals(m), record.animatedNormals.data(), record.animatedNormals.size());
        }
        if (!stepMatch) std::fprintf(stderr, "kernel and loader differ at normalised time %g\n", stepTime(step));
        match = match && stepMatch;
    }
    return match;
}
