/*
 * Times the loader's animation step against the ReferenceSkinning kernel, and checks that the two
 * agree bit for bit. Both work on the scene held by one BenchLoader, and the kernel reads the node
 * transformations as they stand, so in the check the loader has to step first. The timed kernel
 * loop sets no time of its own and skins whatever pose the scene holds.
 */
#include <cstdio>
#include <cstring>

#include <benchmark/benchmark.h>

#include "benchmarks.h"
#include "referenceSkinning.h"

namespace {

// 32 normalised times spread over the animation, visited out of order so that each
// step lands on a different part of the key lists than the one before.
float stepTime(unsigned step) { return (float((step * 11) % 32) + 0.5f) / 32.0f; }

void stepLoader(benchmark::State& state, BenchLoader* loader) {
    // Built outside the timed loop and never run; it serves only to count the weights over all
    // meshes.
    const ReferenceSkinning weightsOnly(loader->importedScene());
    unsigned step = 0;
    for (auto _ : state) {
        loader->setNormalizedTime(stepTime(step++));
        tkMesh animated = loader->getCurrentAnimatedMesh(0);
        benchmark::DoNotOptimize(animated.getVertices().data());
    }
    // kIsRate divides the total by the elapsed time: 800,000 weights over 100 iterations in 2 s
    // report as 40 million per second.
    state.counters["weights/s"] = benchmark::Counter(double(weightsOnly.weightCount()) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void stepKernel(benchmark::State& state, BenchLoader* loader) {
    ReferenceSkinning kernel(loader->importedScene());
    for (auto _ : state) {
        kernel.run();
        benchmark::DoNotOptimize(kernel.positions(0).data());
        // Makes the compiler treat the kernel's writes as observed, so it cannot drop them as
        // unused.
        benchmark::ClobberMemory();
    }
    state.counters["weights/s"] = benchmark::Counter(double(kernel.weightCount()) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// Sizes are compared first, so memcmp stays within both arrays. Being bitwise, it tells 0 from -0
// and accepts a NaN only with the same bits.
bool sameBits(const std::vector<aiVector3D>& expected, const void* actual, size_t actualCount) {
    return expected.size() == actualCount && std::memcmp(expected.data(), actual, actualCount * sizeof(aiVector3D)) == 0;
}

}  // namespace

// Registration stores the loader's address and the benchmarks run later, so the loader must
// outlive that run.
void registerStepBenchmarks(const std::string& model, BenchLoader& loader) {
    for (auto* b : {benchmark::RegisterBenchmark(("step/" + model + "/loader").c_str(), stepLoader, &loader),
                    benchmark::RegisterBenchmark(("step/" + model + "/kernel").c_str(), stepKernel, &loader)})
        b->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

bool kernelMatchesLoader(BenchLoader& loader) {
    const aiScene* scene = loader.importedScene();
    if (!scene) return false;
    ReferenceSkinning kernel(scene);
    bool match = true;
    for (unsigned step = 0; step < 8; ++step) {
        // Steps 0 to 7 fall in slots 11 apart modulo 32: 0, 11, 22, 1, 12, 23, 2, 13. Step 1 is
        // therefore time 11.5 / 32, about 0.36.
        loader.setNormalizedTime(stepTime(step));
        const tkMesh animated = loader.getCurrentAnimatedMesh(0);
        kernel.run();
        static_assert(sizeof(tkVec3f) == sizeof(aiVector3D), "both are three floats");
        bool stepMatch = sameBits(kernel.positions(0), animated.getVertices().data(), animated.getVertices().size()) &&
                         sameBits(kernel.normals(0), animated.getNormals().data(), animated.getNormals().size());
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            if (scene->mMeshes[m]->mNumBones == 0) continue;
            const tkxAssimpMeshHelper& record = loader.records()[m];
            stepMatch = stepMatch &&
                        sameBits(kernel.positions(m), record.animatedPositions.data(), record.animatedPositions.size()) &&
                        sameBits(kernel.normals(m), record.animatedNormals.data(), record.animatedNormals.size());
        }
        if (!stepMatch) std::fprintf(stderr, "kernel and loader differ at normalised time %g\n", stepTime(step));
        // The loop carries on after a mismatch, so each differing time gets its own line on
        // stderr.
        match = match && stepMatch;
    }
    return match;
}
