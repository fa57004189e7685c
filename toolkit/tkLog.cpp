/*
 * Drops messages below a process-wide threshold and prints the rest, errors and worse to stderr,
 * others to stdout. The printf form builds its text first, then hands it to the plain one.
 */
#include "tkLog.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
tkLogLevel threshold = TK_LOG_WARNING;
}

void tkSetLogLevel(tkLogLevel level) { threshold = level; }
tkLogLevel tkGetLogLevel() { return threshold; }

const char* tkLogLevelName(tkLogLevel level) {
    switch (level) {
        case TK_LOG_VERBOSE: return "TK_VERBOSE";
        case TK_LOG_NOTICE: return "TK_LOG_NOTICE";
        case TK_LOG_WARNING: return "TK_LOG_WARNING";
        case TK_LOG_ERROR: return "TK_LOG_ERROR";
        case TK_LOG_FATAL_ERROR: return "TK_LOG_FATAL_ERROR";
        case TK_LOG_SILENT: return "TK_LOG_SILENT";
    }
    return "TK_LOG_UNKNOWN";
}

void tkLog(tkLogLevel level, const std::string& text) {
    if (level < threshold) return;
    FILE* out = level >= TK_LOG_ERROR ? stderr : stdout;
    // A text that already ends its line (tkMap's warning does) gets no second newline.
    const bool endsLine = !text.empty() && text.back() == '\n';
    std::fprintf(out, "TK: %s: %s%s", tkLogLevelName(level), text.c_str(), endsLine ? "" : "\n");
    // Flushed so the line is out even if the process dies right after.
    std::fflush(out);
}

void tkLog(tkLogLevel level, const char* format, ...) {
    // Tested here too, to spare the formatting of a dropped message.
    if (level < threshold) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, and the second pass needs a fresh one.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // Negative means a format error, logged as empty text. The length excludes the terminator, so
    // "42" needs a buffer of 3.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    tkLog(level, text);
}
