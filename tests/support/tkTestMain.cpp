#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Look for leaks now, while the GL driver is still loaded: at exit it is
    // unloaded first, and what only its globals point to would look leaked.
    __lsan_do_leak_check();
#endif
    return result;
}
