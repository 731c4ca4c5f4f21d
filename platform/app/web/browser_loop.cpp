#include "platform/app/web/browser_loop.hpp"

#include <cstddef>

#include <emscripten.h>
#include <malloc.h>

#include "platform/app/app.hpp"

// platform/app/web/page_library.js
extern "C" void kestrune_page_library();
extern "C" void kestrune_frame_drawn();
extern "C" void kestrune_page_safe_insets(float* top_right_bottom_left);

// The bytes the game holds on its heap now, for the page's memory figures (the heap itself only
// grows, so its size alone tells the peak).
extern "C" EMSCRIPTEN_KEEPALIVE std::size_t kestrune_heap_in_use() {
    return static_cast<std::size_t>(mallinfo().uordblks);
}

namespace kestrune {
namespace {

struct Loop {
    App& app;
    std::function<void()> before_frame;
};

void OneFrame(void* data) {
    auto& loop = *static_cast<Loop*>(data);
    if (!loop.app.IsRunning()) {
        emscripten_cancel_main_loop();
        return;
    }
    // The page keeps its insets up to date on resizes and turns; an unchanged report costs
    // nothing, a changed one lays the screens out again as a resized window does.
    float insets[4] = {};
    kestrune_page_safe_insets(insets);
    loop.app.ReportSafeInsets({insets[0], insets[1], insets[2], insets[3]});
    if (loop.before_frame) loop.before_frame();
    loop.app.Frame();
    kestrune_frame_drawn();
}

}  // namespace

void RunInBrowser(App& app, std::function<void()> before_frame) {
    kestrune_page_library();
    // Lives with the page (the stack under this call is given up).
    auto* loop = new Loop{app, std::move(before_frame)};
    // Frames per second 0: the browser's animation frames; true: this call does not return.
    emscripten_set_main_loop_arg(OneFrame, loop, 0, true);
    __builtin_unreachable();
}

}  // namespace kestrune
