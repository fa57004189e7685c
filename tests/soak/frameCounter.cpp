// Preloaded into the viewer by the frame soak test: counts buffer swaps (one per
// drawn frame) and writes the running count to $TK_FRAME_COUNT_FILE every 100
// frames, so the test knows how many frames the program has drawn.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include <GL/glx.h>

namespace {
using SwapBuffers = void (*)(Display*, GLXDrawable);
unsigned long frames = 0;

void writeCount() {
    const char* path = std::getenv("TK_FRAME_COUNT_FILE");
    if (!path) return;
    FILE* file = std::fopen(path, "w");
    if (!file) return;
    std::fprintf(file, "%lu\n", frames);
    std::fclose(file);
}
}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static const auto next = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    next(display, drawable);
    if (++frames % 100 == 0) writeCount();
}
