/*
 * Builds paths under the data root and moves the process to the executable's folder. The root is
 * relative, so the paths lead to the data only once the working folder has been set.
 */
#include "tkDataPath.h"

#include <climits>
#include <string>
#include <unistd.h>

#include "tkLog.h"

const char* const TK_DATA_PATH_ROOT = "../../../data/";

namespace {
// compare() stops at the end of a shorter s, which then counts as no match.
bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

std::string currentWorkingFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}
}  // namespace

std::string tkToDataPath(const std::string& path, bool absolute) {
    const std::string root = TK_DATA_PATH_ROOT;
    const bool isAbsolute = !path.empty() && path[0] == '/';
    const bool hasDrive = path.size() > 1 && path[1] == ':';
    std::string result = path;
    // For example "a.png" becomes "../../../data/a.png", while "/tmp/a.png" stays as it is.
    if (path.empty() || (!isAbsolute && !hasDrive && !startsWith(path, root))) result = root + path;
    if (absolute && !startsWith(result, "/")) result = currentWorkingFolder() + "/" + result;
    return result;
}

void tkSetWorkingDirectoryToExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        tkLog(TK_LOG_ERROR, std::string("tkSetWorkingDirectoryToExecutableFolder: cannot find the executable"));
        return;
    }
    // readlink() writes no terminator, so the length marks the end.
    std::string exe(buffer, static_cast<size_t>(length));
    // Keeping the slash makes "/app" give "/" and not an empty name.
    const std::string folder = exe.substr(0, exe.find_last_of('/') + 1);
    if (chdir(folder.c_str()) != 0)
        tkLog(TK_LOG_ERROR, "tkSetWorkingDirectoryToExecutableFolder: cannot enter " + folder);
}
