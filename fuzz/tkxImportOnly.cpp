// Imports one fuzz input the way the loader does (the same properties and flags)
// and nothing else, for the triage: an input that fails here fails inside Assimp's
// own import, whatever the loader's run of it showed. Failing means crashing, using
// more resident memory than the given limit (the fuzzer's), or writing into the
// stack above the import's own frames, which Assimp's binary reader does on some
// lengths: that write shows in the loader's run only later, as a fault of a caller.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <assimp/Importer.hpp>

#include "tkxFuzzWorkFolder.h"
#include "tkxLoaderFuzzInput.h"

namespace {

// The importer on the heap keeps this frame small, so the guard above starts close
// to the import's own frames.
__attribute__((noinline)) void importAlone(const char* path, bool optimize) {
    const auto importer = std::make_unique<Assimp::Importer>();
    importer->SetPropertyInteger("PP_SBP_REMOVE", 3);
    importer->SetPropertyInteger("PP_PTV_NORMALIZE", 1);
    importer->ReadFile(path, optimize ? 0xF79ECB : 0xB79ECB);
}

// False when the import changed any of the 64 KiB of stack right above its frames.
__attribute__((noinline)) bool importKeepsTheStackAbove(const char* path, bool optimize) {
    const unsigned char pattern = 0xA5;
    volatile unsigned char guard[1 << 16];
    for (volatile unsigned char& b : guard) b = pattern;
    importAlone(path, optimize);
    for (const volatile unsigned char& b : guard) {
        if (b != pattern) return false;
    }
    return true;
}

long peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <fuzz input> [resident limit in MiB]\n", argv[0]);
        return 2;
    }
    const long limitMiB = argc == 3 ? std::atol(argv[2]) : 0;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return 0;
    const uint8_t selector = static_cast<uint8_t>(bytes[0]);

    const tkxFuzzWorkFolder folder("tkxImportOnly");
    const std::string path = folder.path() + "/model" + tkxFuzzExtensionFor(selector);
    std::ofstream(path, std::ios::binary).write(bytes.data() + 1, static_cast<std::streamsize>(bytes.size() - 1));

    const bool stackKept = importKeepsTheStackAbove(path.c_str(), tkxFuzzOptimizeFor(selector));

    if (!stackKept) {
        std::fprintf(stderr, "the import wrote into the stack above its frames\n");
        return 1;
    }
    if (limitMiB > 0 && peakResidentMiB() > limitMiB) {
        std::fprintf(stderr, "the import alone reached %ld MiB resident\n", peakResidentMiB());
        return 1;
    }
    return 0;
}
