#pragma once
#include <string>

// With `relativeToData` the path goes through tkToDataPath first.
class tkFilePath {
public:
    // The folder part including its trailing "/", or "" for a bare file name.
    static std::string getEnclosingDirectory(const std::string& path, bool relativeToData = true);
    // The last component of the path.
    static std::string getFileName(const std::string& path, bool relativeToData = true);
};

class tkFile {
public:
    static bool doesFileExist(const std::string& path, bool relativeToData = true);
};
