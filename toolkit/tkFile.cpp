/*
 * Splits paths at their last slash and tests for existence, by default after tkToDataPath has
 * placed the name under the data root.
 */
#include "tkFile.h"

#include <sys/stat.h>

#include "tkDataPath.h"

std::string tkFilePath::getEnclosingDirectory(const std::string& path, bool relativeToData) {
    const std::string full = relativeToData ? tkToDataPath(path) : path;
    const size_t slash = full.find_last_of('/');
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

std::string tkFilePath::getFileName(const std::string& path, bool relativeToData) {
    const std::string full = relativeToData ? tkToDataPath(path) : path;
    const size_t slash = full.find_last_of('/');
    // A path ending in "/" gives an empty name.
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

bool tkFile::doesFileExist(const std::string& path, bool relativeToData) {
    const std::string full = relativeToData ? tkToDataPath(path) : path;
    struct stat info;
    // True for folders too; false also when a parent folder cannot be searched.
    return stat(full.c_str(), &info) == 0;
}
