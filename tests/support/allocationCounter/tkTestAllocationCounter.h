#pragma once
// Counts heap allocations made through operator new, so a test can show that a pass
// makes none: read the count before and after. Only the test programs that link the
// tkTestAllocationCounter library get the counting operator new.

// False where the count is not kept (AddressSanitizer brings its own allocator).
bool tkTestCountsAllocations();
long tkTestAllocationCount();
