#pragma once
// A private folder for one fuzz process's model files, so the importers' side files
// (an .obj's .mtl, textures) are looked up among that process's own files only. It
// is made under TMPDIR (/tmp when unset) and removed, with what is left in it, when
// the process exits normally. A process that dies on a finding leaves it behind:
// scripts/fuzz points TMPDIR into a folder of its own, which it removes.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class tkxFuzzWorkFolder {
public:
    // `name` starts the folder's name; the process aborts when the folder cannot be made.
    explicit tkxFuzzWorkFolder(const char* name) {
        const char* parent = std::getenv("TMPDIR");
        std::string pattern = std::string(parent && *parent ? parent : "/tmp") + "/" + name + ".XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) {
            std::perror("tkxFuzzWorkFolder: mkdtemp");
            std::abort();
        }
        path_ = buffer.data();
    }
    ~tkxFuzzWorkFolder() {
        if (DIR* folder = opendir(path_.c_str())) {
            while (const dirent* entry = readdir(folder)) {
                const std::string file = entry->d_name;
                if (file != "." && file != "..") std::remove((path_ + "/" + file).c_str());
            }
            closedir(folder);
        }
        rmdir(path_.c_str());
    }
    tkxFuzzWorkFolder(const tkxFuzzWorkFolder&) = delete;
    tkxFuzzWorkFolder& operator=(const tkxFuzzWorkFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
