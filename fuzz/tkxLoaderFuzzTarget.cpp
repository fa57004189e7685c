// libFuzzer target: one input is one model file, put through everything the viewer
// does with a model: load, animate at ordinary and hostile times, read every animated
// mesh (and a bad index), draw.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "tkGL.h"  // GLEW before GLUT's GL headers

#include <GL/freeglut.h>

#include "tkAppGlutWindow.h"
#include "tkAppRunner.h"
#include "tkLog.h"
#include "tkxAssimpModelLoader.h"
#include "tkxFuzzWorkFolder.h"
#include "tkxLoaderFuzzInput.h"
#include "tkxTestLoader.h"

namespace {

// One hidden window for the whole run: a window per input would make the X server
// the bottleneck.
void ensureHiddenWindow() {
    static tkAppGlutWindow window;
    static bool opened = false;
    if (opened) return;
    tkSetupOpenGL(&window, 1024, 768, 0);
    glutHideWindow();
    opened = true;
}

const std::string& workFolder() {
    static const tkxFuzzWorkFolder folder("tkxLoaderFuzz");
    return folder.path();
}

bool writeModelFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

const float hostileTimes[] = {
    0.f, 0.5f, 1.f, -1.f, -0.25f, 48.f, 1e30f, -1e30f,
    std::numeric_limits<float>::max(),
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
    std::numeric_limits<float>::denorm_min(),
};

// Every mesh index the loader holds, then -1 and one past the end.
void readAnimatedMeshes(tkxAssimpModelLoader& loader, int meshCount) {
    for (int i = -1; i <= meshCount; ++i) {
        const tkMesh mesh = loader.getCurrentAnimatedMesh(i);
        (void)mesh.getVertices().size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tkSetLogLevel(TK_LOG_SILENT);
    ensureHiddenWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string path = workFolder() + "/model" + tkxFuzzExtensionFor(data[0]);
    if (!writeModelFile(path, data + 1, size - 1)) return 0;

    tkxTestLoader loader;
    if (loader.loadModel(path, tkxFuzzOptimizeFor(data[0]))) {
        loader.setAnimation(0);
        loader.setPosition(512, 384, 0);
        const int meshCount = static_cast<int>(loader.meshes.size());
        for (const float time : hostileTimes) {
            loader.setNormalizedTime(time);
            readAnimatedMeshes(loader, meshCount);
            loader.drawFaces();
        }
        loader.setTime(std::numeric_limits<float>::quiet_NaN());
        loader.drawFaces();
    }
    glFinish();
    std::remove(path.c_str());
    return 0;
}
