#pragma once
// This process's resident memory, VmRSS of /proc/self/status, in kilobytes; 0 when
// it cannot be read.
long residentMemoryKb();
