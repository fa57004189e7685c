/*
 * Measures the loader's upload of skinned positions and normals against bare glBufferSubData
 * calls. Both sides evaluate one pose before timing, send the arrays of the boned records in each
 * iteration and end it with glFinish. They need a current GL context and report their rate from
 * the same byte count.
 */
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks.h"
#include "ratioReporter.h"
#include "tkGL.h"

namespace {

// What an evaluation leaves for the next draw: every boned record marked.
void markSkinnedRecords(BenchLoader& loader) {
    for (tkxAssimpMeshHelper& record : loader.records())
        if (record.mesh->mNumBones > 0) record.hasChanged = true;
}

size_t uploadedBytes(BenchLoader& loader) {
    size_t bytes = 0;
    for (tkxAssimpMeshHelper& record : loader.records())
        if (record.mesh->mNumBones > 0)
            bytes += (record.animatedPositions.size() + record.animatedNormals.size()) * sizeof(aiVector3D);
    // A record of 1000 vertices with normals counts (1000 + 1000) * 12 = 24000 bytes; without
    // normals, 12000.
    return bytes;
}

void uploadLoader(benchmark::State& state, BenchLoader* loader) {
    loader->setNormalizedTime(0.5f);
    for (auto _ : state) {
        // The upload clears the marks, so without marking again only the first iteration would
        // send data.
        markSkinnedRecords(*loader);
        loader->updateGLResources();
        // Waits for the GL to complete the upload, so that the time covers more than queuing the
        // commands.
        glFinish();
    }
    state.SetBytesProcessed(int64_t(uploadedBytes(*loader)) * state.iterations());
}

// The same bytes into the same buffers, the loader's own, so that where the driver
// placed them weighs on both sides alike.
struct RawArray {
    GLuint buffer = 0;
    const std::vector<aiVector3D>* source = nullptr;
};

void uploadRaw(benchmark::State& state, BenchLoader* loader) {
    loader->setNormalizedTime(0.5f);
    std::vector<RawArray> arrays;
    for (tkxAssimpMeshHelper& record : loader->records()) {
        if (record.mesh->mNumBones == 0) continue;
        // Points into the loader's records, so those vectors must stay in place until the loop
        // ends.
        arrays.push_back({record.vbo.getVertexId(), &record.animatedPositions});
        if (!record.animatedNormals.empty()) arrays.push_back({record.vbo.getNormalId(), &record.animatedNormals});
    }
    for (auto _ : state) {
        for (const RawArray& array : arrays) {
            glBindBuffer(GL_ARRAY_BUFFER, array.buffer);
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(array.source->size() * sizeof(aiVector3D)),
                            array.source->data());
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glFinish();
    }
    state.SetBytesProcessed(int64_t(uploadedBytes(*loader)) * state.iterations());
}

}  // namespace

// The loader is held by address and must still exist, with its buffers, when the benchmarks run.
void registerUploadBenchmarks(const std::string& model, BenchLoader& loader) {
    for (auto* b : {benchmark::RegisterBenchmark(("upload/" + model + "/loader").c_str(), uploadLoader, &loader),
                    benchmark::RegisterBenchmark(("upload/" + model + "/glBufferSubData").c_str(), uploadRaw, &loader)}) {
        b->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(stepRepetitions)->MinTime(stepMinTime)
            ->ReportAggregatesOnly(true);
        addFastestRepetition(b);
    }
}
