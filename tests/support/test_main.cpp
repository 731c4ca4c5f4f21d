// The main of every test program: tests run headless, whatever the machine has, unless the
// caller chose SDL drivers of its own.
#include <cstdlib>

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
