/*
 * Serves Assimp's file requests with stdio streams. Each stream adds itself to its file system's
 * list when built and leaves it when destroyed, so the list holds exactly the streams still open.
 */
#include "tkxAssimpTrackedFileSystem.h"

#include <sys/stat.h>

#include <algorithm>

tkxAssimpTrackedStream::tkxAssimpTrackedStream(std::FILE* file_, tkxAssimpTrackedFileSystem* owner_)
    : file(file_), owner(owner_) {
    owner->openStreams.push_back(this);
}

tkxAssimpTrackedStream::~tkxAssimpTrackedStream() {
    std::fclose(file);
    std::vector<tkxAssimpTrackedStream*>& open = owner->openStreams;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

size_t tkxAssimpTrackedStream::Read(void* buffer, size_t size, size_t count) {
    return std::fread(buffer, size, count, file);
}

size_t tkxAssimpTrackedStream::Write(const void* buffer, size_t size, size_t count) {
    return std::fwrite(buffer, size, count, file);
}

aiReturn tkxAssimpTrackedStream::Seek(size_t offset, aiOrigin origin) {
    // Any origin other than set or current counts as the end.
    const int whence = origin == aiOrigin_SET ? SEEK_SET : origin == aiOrigin_CUR ? SEEK_CUR : SEEK_END;
    return std::fseek(file, static_cast<long>(offset), whence) == 0 ? aiReturn_SUCCESS : aiReturn_FAILURE;
}

size_t tkxAssimpTrackedStream::Tell() const {
    // ftell returns -1 on failure, which would turn into a huge size if cast.
    const long at = std::ftell(file);
    return at < 0 ? 0 : static_cast<size_t>(at);
}

// The size the file system records, as Assimp's own streams report it.
size_t tkxAssimpTrackedStream::FileSize() const {
    // Asking the descriptor leaves the read position alone, but bytes still in the stdio buffer
    // are not counted.
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return 0;
    return static_cast<size_t>(info.st_size);
}

void tkxAssimpTrackedStream::Flush() {
    std::fflush(file);
}

tkxAssimpTrackedFileSystem::~tkxAssimpTrackedFileSystem() {
    // Each deletion takes the stream off the list.
    while (!openStreams.empty()) delete openStreams.back();
}

// A file that can't be opened gives null and is not listed. The returned stream points back to
// this object, so it must not outlive it.
Assimp::IOStream* tkxAssimpTrackedFileSystem::Open(const char* path, const char* mode) {
    std::FILE* file = std::fopen(path, mode);
    return file ? new tkxAssimpTrackedStream(file, this) : nullptr;
}

void tkxAssimpTrackedFileSystem::Close(Assimp::IOStream* stream) {
    // Reaches the stream's own destructor, which closes the file and unlists it; null does
    // nothing.
    delete stream;
}
