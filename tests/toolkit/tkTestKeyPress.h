#pragma once
// Kept apart from gtest: X11's macros (None, Bool, ...) clash with its names.

// Sends an Escape key press to the window whose context is current.
void tkTestPressEscape();
