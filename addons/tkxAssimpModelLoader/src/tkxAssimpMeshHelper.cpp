#include "tkxAssimpMeshHelper.h"

#include <cstdio>

// A plain console line, not a log line: printed whatever the log threshold.
tkxAssimpMeshHelper::tkxAssimpMeshHelper() {
    std::fputs("mesh helper cons\n", stdout);
    std::fflush(stdout);
}
