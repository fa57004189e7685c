/*
 * Pins down the line tkLog prints, the stream it goes to and the threshold from which it prints.
 * The printing tests run their calls inside a capture of stdout and stderr and compare whole
 * strings, so an extra newline fails as surely as a wrong word. The threshold is shared by all
 * tests, so the fixture puts it back to the warning level after each one, which the test of the
 * default relies on.
 */
#include <gtest/gtest.h>

#include <string>

#include "tkLog.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {
struct Printed {
    std::string out, err;
};

template <class F>
Printed capture(F&& logSomething) {
    // Both streams are captured together, so a line on the wrong one shows up as text in one field
    // and a gap in the other.
    CaptureStdout();
    CaptureStderr();
    logSomething();
    Printed p;
    p.out = GetCapturedStdout();
    p.err = GetCapturedStderr();
    return p;
}

class LogTest : public ::testing::Test {
protected:
    void TearDown() override { tkSetLogLevel(TK_LOG_WARNING); }
};

struct LineCase {
    tkLogLevel threshold;
    tkLogLevel level;
    const char* stdoutText;  // "" when nothing is expected there
    const char* stderrText;
};

// TK_LOG_SILENT plays two parts. As a threshold it drops even fatal errors, but as a message level
// it is the highest, 5, so it passes every threshold, itself included.
const LineCase kLineCases[] = {
    {TK_LOG_VERBOSE, TK_LOG_VERBOSE, "TK: TK_VERBOSE: hello\n", ""},
    {TK_LOG_VERBOSE, TK_LOG_NOTICE, "TK: TK_LOG_NOTICE: hello\n", ""},
    {TK_LOG_VERBOSE, TK_LOG_WARNING, "TK: TK_LOG_WARNING: hello\n", ""},
    {TK_LOG_VERBOSE, TK_LOG_ERROR, "", "TK: TK_LOG_ERROR: hello\n"},
    {TK_LOG_VERBOSE, TK_LOG_FATAL_ERROR, "", "TK: TK_LOG_FATAL_ERROR: hello\n"},
    {TK_LOG_VERBOSE, TK_LOG_SILENT, "", "TK: TK_LOG_SILENT: hello\n"},
    // The threshold: at or above it is printed, below it is dropped.
    {TK_LOG_WARNING, TK_LOG_NOTICE, "", ""},
    {TK_LOG_WARNING, TK_LOG_VERBOSE, "", ""},
    {TK_LOG_WARNING, TK_LOG_WARNING, "TK: TK_LOG_WARNING: hello\n", ""},
    {TK_LOG_ERROR, TK_LOG_WARNING, "", ""},
    {TK_LOG_ERROR, TK_LOG_ERROR, "", "TK: TK_LOG_ERROR: hello\n"},
    {TK_LOG_SILENT, TK_LOG_FATAL_ERROR, "", ""},
    {TK_LOG_SILENT, TK_LOG_SILENT, "", "TK: TK_LOG_SILENT: hello\n"},
};
}  // namespace

TEST_F(LogTest, LineFormatStreamAndThresholdForEveryLevel) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << ", level " << c.level);
        tkSetLogLevel(c.threshold);
        // A std::string selects the plain-text overload, while the literal with arguments below
        // selects the printf-style one. Both must give the same line.
        const Printed text = capture([&] { tkLog(c.level, std::string("hello")); });
        EXPECT_EQ(text.out, c.stdoutText);
        EXPECT_EQ(text.err, c.stderrText);
        const Printed formatted = capture([&] { tkLog(c.level, "%s%c%c", "hel", 'l', 'o'); });
        EXPECT_EQ(formatted.out, c.stdoutText);
        EXPECT_EQ(formatted.err, c.stderrText);
    }
}

TEST_F(LogTest, DefaultThresholdIsWarning) {
    EXPECT_EQ(tkGetLogLevel(), TK_LOG_WARNING);
    const Printed p = capture([] {
        tkLog(TK_LOG_NOTICE, std::string("dropped"));
        tkLog(TK_LOG_WARNING, std::string("kept"));
    });
    EXPECT_EQ(p.out, "TK: TK_LOG_WARNING: kept\n");
}

TEST_F(LogTest, PlainTextIsNeverReadAsAFormat) {
    // Read as a format, this text would fetch arguments that were not passed, and %n would even
    // write through one.
    const Printed p = capture([] { tkLog(TK_LOG_ERROR, std::string("100% %s %n %d")); });
    EXPECT_EQ(p.err, "TK: TK_LOG_ERROR: 100% %s %n %d\n");
}

TEST_F(LogTest, FormatArgumentsAreExpandedWithoutTruncation) {
    // Long enough to overrun a typical fixed formatting buffer, so a cut would show in the full
    // comparison.
    const std::string longWord(5000, 'x');
    const Printed p = capture([&] { tkLog(TK_LOG_WARNING, "texture width: %f height %f %s", 3.0, 2.0, longWord.c_str()); });
    EXPECT_EQ(p.out, "TK: TK_LOG_WARNING: texture width: 3.000000 height 2.000000 " + longWord + "\n");
}

TEST_F(LogTest, EachMessageIsExactlyOneLine) {
    // A text that already ends its line is not given a second newline.
    const Printed p = capture([] {
        tkLog(TK_LOG_WARNING, std::string("ends its line\n"));
        // Empty text still prints its prefix and a newline.
        tkLog(TK_LOG_WARNING, std::string(""));
    });
    EXPECT_EQ(p.out, "TK: TK_LOG_WARNING: ends its line\nTK: TK_LOG_WARNING: \n");
}

TEST_F(LogTest, LevelNames) {
    const char* names[] = {"TK_VERBOSE", "TK_LOG_NOTICE", "TK_LOG_WARNING", "TK_LOG_ERROR", "TK_LOG_FATAL_ERROR",
                           "TK_LOG_SILENT"};
    // The loop relies on the levels counting from 0 to 5 in the order of the names above.
    for (int level = 0; level <= 5; ++level)
        EXPECT_STREQ(tkLogLevelName(static_cast<tkLogLevel>(level)), names[level]);
}
