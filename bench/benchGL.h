#pragma once

// Opens the toolkit's 1024 by 768 window once and makes its context current.
void openBenchWindow();
