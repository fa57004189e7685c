#pragma once
// Console logging: "TK: <level name>: <text>", one line per message.
#include <string>

enum tkLogLevel {
    TK_LOG_VERBOSE = 0,
    TK_LOG_NOTICE = 1,
    TK_LOG_WARNING = 2,
    TK_LOG_ERROR = 3,
    TK_LOG_FATAL_ERROR = 4,
    TK_LOG_SILENT = 5,
};

// Messages below the threshold are dropped; the default threshold is warning.
void tkSetLogLevel(tkLogLevel level);
tkLogLevel tkGetLogLevel();

// The printed name of a level ("TK_VERBOSE", "TK_LOG_NOTICE", ...).
const char* tkLogLevelName(tkLogLevel level);

// Plain text: never read as a format, so outside text is always safe here.
void tkLog(tkLogLevel level, const std::string& text);
// printf-style format with arguments.
void tkLog(tkLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
