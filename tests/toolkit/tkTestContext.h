#pragma once
// Kept apart from gtest: X11's macros (None, Bool, ...) clash with its names.

// Makes no context current (as at process teardown), then the same one again.
void tkTestReleaseContext();
void tkTestRestoreContext();
