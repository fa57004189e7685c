#pragma once
// Assimp's file access over stdio, with one addition: the files an import leaves open
// are closed when the file system goes. Some of Assimp's importers give up on a bad
// file without closing it, and the stream would leak. Importers close a stream either
// through Close() or by deleting it; each stream takes itself off the list when it
// goes, whichever way.
#include <cstdio>
#include <vector>

#include <assimp/DefaultIOSystem.h>
#include <assimp/IOStream.hpp>

class tkxAssimpTrackedFileSystem;

class tkxAssimpTrackedStream : public Assimp::IOStream {
public:
    tkxAssimpTrackedStream(std::FILE* file, tkxAssimpTrackedFileSystem* owner);
    ~tkxAssimpTrackedStream() override;

    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    aiReturn Seek(size_t offset, aiOrigin origin) override;
    size_t Tell() const override;
    size_t FileSize() const override;
    void Flush() override;

private:
    std::FILE* file;
    tkxAssimpTrackedFileSystem* owner;
};

class tkxAssimpTrackedFileSystem : public Assimp::DefaultIOSystem {
public:
    ~tkxAssimpTrackedFileSystem() override;
    Assimp::IOStream* Open(const char* path, const char* mode = "rb") override;
    void Close(Assimp::IOStream* stream) override;

private:
    friend class tkxAssimpTrackedStream;
    std::vector<tkxAssimpTrackedStream*> openStreams;
};
