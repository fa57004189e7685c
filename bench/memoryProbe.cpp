#include "memoryProbe.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <assimp/cimport.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "assimpImport.h"
#include "benchGL.h"
#include "benchLoader.h"
#include "residentMemory.h"
#include "tkAppRunner.h"
#include "tkGraphics.h"

extern char** environ;

namespace {

const char* const importPeakProbe = "--probe=import-peak";
const char* const loadPeakProbe = "--probe=load-peak";
const char* const stepsProbe = "--probe=steps";

// The child prints its numbers on a line of its own, "probe <a> <b> [<c>]"; the
// loader's own console lines may surround it. `count` numbers are expected.
bool runChild(const char* probe, const std::string& file, long* values, int count) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = "/proc/self/exe";
    std::vector<char*> argv = {self.data(), const_cast<char*>(probe), const_cast<char*>(file.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }

    std::string output;
    char chunk[4096];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) output.append(chunk, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;

    for (size_t at = output.find("probe "); at != std::string::npos; at = output.find("probe ", at + 1)) {
        const bool lineStart = at == 0 || output[at - 1] == '\n';
        if (lineStart && std::sscanf(output.c_str() + at, "probe %ld %ld %ld", &values[0], &values[1], &values[2]) >= count)
            return true;
    }
    return false;
}

int measureImportPeak(const std::string& file, bool byLoader) {
    openBenchWindow();
    BenchLoader loader;
    const long baselineKb = readResidentMemory().currentKb;
    resetPeakResidentMemory();
    const aiScene* scene = nullptr;
    if (byLoader) {
        if (!loader.loadModel(file, false)) return 1;
    } else {
        scene = importWithLoaderSettings(file);
        if (!scene) return 1;
    }
    // The import's freed scratch would otherwise stay resident in the heap and be
    // counted as held.
    malloc_trim(0);
    const ResidentMemory loaded = readResidentMemory();
    aiReleaseImport(scene);
    std::printf("\nprobe %ld %ld %ld\n", baselineKb, loaded.peakKb, loaded.currentKb);
    std::fflush(stdout);
    return 0;
}

// One viewer frame's worth of loader work: the animation step, the copy of mesh 0 and
// the draw, centred in the window as the viewer places it. The software rasteriser
// would take a tenth of a second per frame of the heavy model; discarding the
// rasterisation keeps every call of the draw and its vertex work, only the pixels go.
void stepAndDraw(BenchLoader& loader, int step) {
    loader.setNormalizedTime(float(step % 30) / 30.0f + 0.01f);
    const tkMesh animated = loader.getCurrentAnimatedMesh(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    tkSetupScreen();
    glEnable(GL_RASTERIZER_DISCARD);
    tkPushMatrix();
    loader.drawFaces();
    tkPopMatrix();
    glFinish();
}

int measureStepMemory(const std::string& file) {
    openBenchWindow();
    BenchLoader loader;
    if (!loader.loadModel(file, false)) return 1;
    loader.setAnimation(0);
    loader.setPosition(tkGetWidth() / 2, tkGetHeight() / 2, 0);
    long earlyKb = 0;
    for (int step = 1; step <= lateSteps; ++step) {
        stepAndDraw(loader, step);
        if (step == earlySteps) earlyKb = readResidentMemory().currentKb;
    }
    std::printf("\nprobe %ld %ld\n", earlyKb, readResidentMemory().currentKb);
    std::fflush(stdout);
    return 0;
}

}  // namespace

ImportPeak probeImportPeak(const std::string& file, bool byLoader) {
    ImportPeak peak;
    long values[3] = {};
    peak.ok = runChild(byLoader ? loadPeakProbe : importPeakProbe, file, values, 3);
    peak.baselineKb = values[0];
    peak.peakKb = values[1];
    peak.heldKb = values[2];
    return peak;
}

StepMemory probeStepMemory(const std::string& file) {
    StepMemory memory;
    long values[3] = {};
    memory.ok = runChild(stepsProbe, file, values, 2);
    memory.earlyKb = values[0];
    memory.lateKb = values[1];
    return memory;
}

int runProbeFromArguments(int argc, char** argv) {
    if (argc != 3) return -1;
    const std::string probe = argv[1], file = argv[2];
    if (probe == importPeakProbe) return measureImportPeak(file, false);
    if (probe == loadPeakProbe) return measureImportPeak(file, true);
    if (probe == stepsProbe) return measureStepMemory(file);
    return -1;
}
