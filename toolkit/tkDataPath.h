#pragma once
#include <string>

// Relative names resolve against this root, seen from the executable's folder.
extern const char* const TK_DATA_PATH_ROOT;  // "../../../data/"

// Puts the data root in front of an empty path, or of one that neither starts with
// "/", nor has ":" as its second character, nor already starts with the root. With
// `absolute`, a result not starting with "/" gets the working folder and "/" in front.
std::string tkToDataPath(const std::string& path, bool absolute = false);

// Makes the running executable's own folder the working folder.
void tkSetWorkingDirectoryToExecutableFolder();
