// Loading the OpenGL entry points: done once a context exists; without one it must
// stop the program, since every later buffer call would go through a null pointer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tkGL.h"
#include "tkTestGL.h"

TEST(GLEntryPointsTest, WithAContextTheBufferCallsAreThere) {
    tkTestEnsureGLContext();
    tkLoadGLEntryPoints();  // again: harmless
    EXPECT_NE(glGenBuffers, nullptr);
    EXPECT_NE(glBufferSubData, nullptr);
    EXPECT_NE(glBlendEquation, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GLEntryPointsDeathTest, WithoutAContextTheProcessEndsWithTheReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            tkLoadGLEntryPoints();  // no window was opened in this process
            std::exit(0);
        },
        testing::ExitedWithCode(1),
        "TK: TK_LOG_FATAL_ERROR: tkLoadGLEntryPoints: cannot initialise GLEW: .+; OpenGL is unusable, exiting");
}

// glewInit may leave an error on some drivers (not on this one); whatever is pending
// afterwards is drained, so no later check of ours trips over it.
TEST(GLEntryPointsTest, LeavesNoErrorBehind) {
    tkTestEnsureGLContext();
    glEnable(0xFFFF);  // stands in for the error glewInit may leave
    tkLoadGLEntryPoints();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
