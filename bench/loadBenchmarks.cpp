/*
 * Times a full load through BenchLoader against Assimp's import alone on the same path, registered
 * as a pair under "load/<model>/". Both loops release the model inside the timed region, so
 * freeing it counts towards both results.
 */
#include <benchmark/benchmark.h>

#include <assimp/cimport.h>

#include "assimpImport.h"
#include "benchmarks.h"

namespace {

void loadWithLoader(benchmark::State& state, const std::string& path) {
    BenchLoader loader;
    for (auto _ : state) {
        if (!loader.loadModel(path, false)) state.SkipWithError("loadModel failed");
        loader.clear();
    }
}

void importAlone(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        const aiScene* scene = importWithLoaderSettings(path);
        if (!scene) state.SkipWithError(aiGetErrorString());
        aiReleaseImport(scene);
    }
}

}  // namespace

void registerLoadBenchmarks(const std::string& model, const std::string& path, int repetitions) {
    // A heavy import takes seconds: one load per repetition is a fair sample.
    for (auto* b : {benchmark::RegisterBenchmark(("load/" + model + "/loader").c_str(), loadWithLoader, path),
                    benchmark::RegisterBenchmark(("load/" + model + "/assimp").c_str(), importAlone, path)}) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(repetitions)->ReportAggregatesOnly(true);
        // Without a fixed count the library would choose how many iterations to run; above three
        // repetitions that choice is left to it.
        if (repetitions <= 3) b->Iterations(1);
    }
}
