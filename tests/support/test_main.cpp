// The one main() of every unit-test program: pins the environment the tests are written for
// (no screen, no sound card) unless the caller set it already, then runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>

// Leaks inside third-party drivers that the process cannot free; read by LeakSanitizer at start.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libX11\n";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
