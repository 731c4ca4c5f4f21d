/*
 * Checks loading SDL_image at run time: LoadImageLibrary gives either the functions or an error
 * naming what was missing, and Image() gives all its callers the same pointer.
 */
#include "platform/resources/image_library.hpp"

#include <future>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrune {
namespace {

using ::testing::HasSubstr;

TEST(ImageLibrary, AMissingLibraryOrFunctionIsNamed) {
    struct Case {
        const char* soname;
        const char* error;  // empty: loads whole
    };
    // The last soname is a library that does open but lacks the image functions, so it fails at
    // the function lookup and not at the load.
    for (const Case& c : {
             Case{IMAGE_SONAME, ""},
             Case{"libkestrune-no-such-image.so.0",
                  "libkestrune-no-such-image.so.0 could not be loaded: "},
             Case{"libSDL2-2.0.so.0", "libSDL2-2.0.so.0 has no IMG_Init"},
         }) {
        SCOPED_TRACE(c.soname);
        const Result<ImageLibrary> library = LoadImageLibrary(c.soname);
        if (c.error[0] == '\0') {
            ASSERT_TRUE(library) << library.error();
            EXPECT_NE(library->save_jpg_rw, nullptr);
        } else {
            ASSERT_FALSE(library);
            EXPECT_THAT(library.error(), HasSubstr(c.error));
        }
    }
}

TEST(ImageLibrary, ThreadsAskingAtOnceShareOneLoad) {
    // Banners are decoded on worker threads while the frame loop may write a screenshot.
    std::vector<std::future<const ImageLibrary*>> asked;
    // Without std::launch::async a call could be put off until get() and run on this thread, and
    // nothing would overlap.
    for (int i = 0; i < 4; ++i)
        asked.push_back(std::async(std::launch::async, [] { return Image(); }));
    const ImageLibrary* first = Image();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->load_jpg_rw, nullptr);
    for (auto& one : asked)
        EXPECT_EQ(one.get(), first);
}

}  // namespace
}  // namespace kestrune
