#include <benchmark/benchmark.h>

#include "benchmarks.h"
#include "librariesAlone.h"
#include "ratioReporter.h"

namespace {

void loadWithLoader(benchmark::State& state, const std::string& path) {
    BenchLoader loader;
    for (auto _ : state) {
        if (!loader.loadModel(path, false)) state.SkipWithError("loadModel failed");
        loader.clear();
    }
}

void loadWithLibraries(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        LibrariesAloneLoad load = loadWithLibrariesAlone(path);
        if (!load.scene) state.SkipWithError("the import failed");
        releaseLibrariesAloneLoad(load);
    }
}

}  // namespace

void registerLoadBenchmarks(const std::string& model, const std::string& path, int repetitions) {
    for (auto* b : {benchmark::RegisterBenchmark(("load/" + model + "/loader").c_str(), loadWithLoader, path),
                    benchmark::RegisterBenchmark(("load/" + model + "/libraries").c_str(), loadWithLibraries, path)}) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(repetitions)->ReportAggregatesOnly(true);
        // A heavy load alone outlasts the minimum time, so a repetition is one load;
        // light ones make many short repetitions, interleaved like the steps'.
        b->MinTime(stepMinTime * 2);
        addFastestRepetition(b);
    }
}
