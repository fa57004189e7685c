// Measures the loader against the libraries doing the same work alone and against a
// tight kernel, all in one run, and prints each figure's ratio of fastest repetitions
// at the end.
#include <cstdio>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchGL.h"
#include "benchmarks.h"
#include "heavyModelFiles.h"
#include "memoryProbe.h"
#include "ratioReporter.h"
#include "tkDataPath.h"
#include "tkTexture.h"

namespace {

struct Model {
    std::string label;
    std::string path;
    int loadRepetitions;
};

// The loader writes a line per mesh to standard output on every load; the report
// keeps the real standard output and everything else goes to /dev/null.
int keepStdoutForReport() {
    std::fflush(stdout);
    const int reportFd = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
    return reportFd;
}

std::string benchmarkName(const char* figure, const std::string& model, const char* side) {
    return std::string(figure) + "/" + model + "/" + side;
}

void printRatio(std::FILE* out, const RatioReporter& reporter, const char* figure, const std::string& model,
                const char* side, const char* baseline, double goal, const char* unit) {
    const auto* mine = reporter.figure(benchmarkName(figure, model, side));
    const auto* theirs = reporter.figure(benchmarkName(figure, model, baseline));
    if (!mine || !theirs) {
        std::fprintf(out, "%-7s %-13s not measured\n", figure, model.c_str());
        return;
    }
    const double ratio = mine->time / theirs->time;
    std::fprintf(out, "%-7s %-13s %s %.3f %s / %s %.3f %s = %.3f   (goal <= %.2f: %s)\n", figure, model.c_str(),
                 side, mine->time, unit, baseline, theirs->time, unit, ratio, goal, ratio <= goal ? "met" : "NOT met");
    // Weights per microsecond are millions per second.
    const auto mineWeights = mine->counters.find("weights"), theirWeights = theirs->counters.find("weights");
    if (mineWeights != mine->counters.end() && theirWeights != theirs->counters.end())
        std::fprintf(out, "%-7s %-13s vertex weights per second: %s %.1f M, %s %.1f M\n", "", "", side,
                     mineWeights->second / mine->time, baseline, theirWeights->second / theirs->time);
}

// Where the time of a whole step goes.
void printStepParts(std::FILE* out, const RatioReporter& reporter, const std::string& model) {
    const auto* whole = reporter.figure(benchmarkName("step", model, "loader"));
    const auto* keyFrames = reporter.figure(benchmarkName("step", model, "keyFrames"));
    const auto* skinning = reporter.figure(benchmarkName("step", model, "skinning"));
    const auto* copy = reporter.figure(benchmarkName("step", model, "copy"));
    if (!whole || !keyFrames || !skinning || !copy) return;
    std::fprintf(out, "%-7s %-13s whole step %.3f us: key frames %.3f, skinning %.3f, copy of mesh 0 %.3f\n", "", "",
                 whole->time, keyFrames->time, skinning->time, copy->time);
}

void printImportPeaks(std::FILE* out, const Model& model) {
    const ImportPeak loader = probeImportPeak(model.path, true);
    const ImportPeak assimp = probeImportPeak(model.path, false);
    if (!loader.ok || !assimp.ok) {
        std::fprintf(out, "%-7s %-13s peak not measured\n", "memory", model.label.c_str());
        return;
    }
    const long loaderKb = loader.peakKb - loader.baselineKb, assimpKb = assimp.peakKb - assimp.baselineKb;
    std::fprintf(out, "%-7s %-13s peak above baseline: loader %.1f MB / assimp %.1f MB = %.3f\n", "memory",
                 model.label.c_str(), loaderKb / 1024.0, assimpKb / 1024.0, double(loaderKb) / double(assimpKb));
    const long loaderHeldKb = loader.heldKb - loader.baselineKb, assimpHeldKb = assimp.heldKb - assimp.baselineKb;
    std::fprintf(out, "%-7s %-13s held once loaded: loader %.1f MB / assimp's scene %.1f MB = %.3f\n", "", "",
                 loaderHeldKb / 1024.0, assimpHeldKb / 1024.0, double(loaderHeldKb) / double(assimpHeldKb));
}

// A leak of a hundred bytes per step would show as a megabyte after 10,000 steps.
void printStepMemory(std::FILE* out, const Model& model) {
    const StepMemory memory = probeStepMemory(model.path);
    if (!memory.ok) {
        std::fprintf(out, "%-7s %-13s steps not measured\n", "memory", model.label.c_str());
        return;
    }
    const long growthKb = memory.lateKb - memory.earlyKb;
    std::fprintf(out, "%-7s %-13s resident after %d steps+draws %ld kB, after %d: %ld kB, growth %ld kB   (goal: no growth: %s)\n",
                 "memory", model.label.c_str(), earlySteps, memory.earlyKb, lateSteps, memory.lateKb, growthKb,
                 growthKb <= 1024 ? "met" : "NOT met");
}

// Interleaving the repetitions of all benchmarks spreads the noise of a shared machine
// over loader and baseline alike; any flag given on the command line still wins.
std::vector<char*> benchmarkArguments(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments = {argv[0], interleave};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    return arguments;
}

// "--no-memory" (ours, taken out before the benchmark library sees the arguments)
// skips the memory probes, which take minutes.
bool takeNoMemoryFlag(int& argc, char** argv) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--no-memory") found = true;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    tkSetWorkingDirectoryToExecutableFolder();
    if (const int status = runProbeFromArguments(argc, argv); status >= 0) return status;
    const bool measureMemory = !takeNoMemoryFlag(argc, argv);

    const int reportFd = keepStdoutForReport();
    __gnu_cxx::stdio_filebuf<char> reportBuffer(reportFd, std::ios::out);
    std::ostream report(&reportBuffer);
    std::FILE* out = fdopen(dup(reportFd), "w");  // the ratios, after the report
    setvbuf(out, nullptr, _IOLBF, 0);

    std::vector<char*> arguments = benchmarkArguments(argc, argv);
    int argumentCount = int(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments.data())) return 1;

    openBenchWindow();
    tkDisableArbTex();  // textures as the viewer has them
    const HeavyModelFiles files = writeHeavyModelFiles();
    // Enough repetitions that one of each side escapes a busy spell of the machine,
    // which can slow a heavy load by a fifth.
    const std::vector<Model> models = {{"heavy.dae", files.collada, 5},
                                       {"heavy.assbin", files.assbin, 15},
                                       {"kelbCube.dae", tkToDataPath("kelbCube.dae"), 30}};
    for (const Model& model : models)
        if (!model.path.empty()) registerLoadBenchmarks(model.label, model.path, model.loadRepetitions);

    // Steps and uploads run on models loaded once; the assbin file is the heavy scene
    // exactly as built.
    BenchLoader heavy, kelbCube;
    const bool heavyLoaded = !files.assbin.empty() && heavy.loadModel(files.assbin, false);
    const bool kelbCubeLoaded = kelbCube.loadModel(models[2].path, false);
    const bool kernelMatches = heavyLoaded && kernelMatchesLoader(heavy);
    if (heavyLoaded) {
        registerStepBenchmarks("heavy.assbin", heavy);
        registerUploadBenchmarks("heavy.assbin", heavy);
    }
    if (kelbCubeLoaded && kelbCube.getAnimationCount() > 0) {
        registerStepBenchmarks("kelbCube.dae", kelbCube);
        registerUploadBenchmarks("kelbCube.dae", kelbCube);
    }

    RatioReporter reporter(isatty(reportFd));  // colours follow the real standard output
    reporter.SetOutputStream(&report);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report.flush();

    std::fprintf(out, "\nRatios of the fastest repetitions (loader / baseline):\n");
    for (const Model& model : models) printRatio(out, reporter, "load", model.label, "loader", "libraries", 1.10, "ms");
    for (const char* model : {"heavy.assbin", "kelbCube.dae"}) {
        printRatio(out, reporter, "step", model, "skinning", "kernel", 1.5, "us");
        printStepParts(out, reporter, model);
        printRatio(out, reporter, "upload", model, "loader", "glBufferSubData", 1.10, "us");
    }
    std::fprintf(out, "step    kernel positions and normals equal the loader's bit for bit: %s\n",
                 kernelMatches ? "yes" : "NO");
    if (measureMemory) {
        for (const Model& model : models)
            if (!model.path.empty()) printImportPeaks(out, model);
        if (!files.assbin.empty()) printStepMemory(out, models[1]);
    }

    std::fclose(out);
    removeHeavyModelFiles(files);
    benchmark::Shutdown();
    return 0;
}
