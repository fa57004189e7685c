/*
 * Exports one built scene to two formats in a fresh temporary folder and later deletes that
 * folder. Failure shows as empty strings: callers test a path before using it.
 */
#include "heavyModelFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <assimp/cexport.h>
#include <assimp/cimport.h>

#include "heavyScene.h"

namespace {

std::string exportAs(const aiScene* scene, const char* formatId, const std::string& path) {
    if (aiExportScene(scene, formatId, path.c_str(), 0) == aiReturn_SUCCESS) return path;
    std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), aiGetErrorString());
    return "";
}

}  // namespace

HeavyModelFiles writeHeavyModelFiles() {
    HeavyModelFiles files;
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char folder[] = "/tmp/loaderBench.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return files;
    }
    files.folder = folder;
    std::unique_ptr<aiScene> scene(buildHeavyScene());
    files.collada = exportAs(scene.get(), "collada", files.folder + "/heavy.dae");
    files.assbin = exportAs(scene.get(), "assbin", files.folder + "/heavy.assbin");
    return files;
}

void removeHeavyModelFiles(const HeavyModelFiles& files) {
    // An empty folder name means none was created.
    if (files.folder.empty()) return;
    // With an error code, remove_all reports failure there instead of throwing.
    std::error_code ignored;
    std::filesystem::remove_all(files.folder, ignored);
}
