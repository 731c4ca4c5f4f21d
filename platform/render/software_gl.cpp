/*
 * Tells from an OpenGL driver's own name whether it draws on the CPU. One function asks the
 * current context for that name, giving an empty string on failure; the other looks for known
 * words in it, and finds none in an empty string.
 */
#include "platform/render/software_gl.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace kestrune {
namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view gl_renderer) {
    // Mesa's CPU drivers, and the fallback a system without a driver reports.
    constexpr std::array<std::string_view, 5> SOFTWARE = {"llvmpipe", "softpipe", "swrast",
                                                          "software rasterizer", "swr"};
    const std::string name = Lowered(gl_renderer);
    for (std::string_view word : SOFTWARE) {
        const std::size_t at = name.find(word);
        if (at == std::string::npos) continue;
        // A whole word: "swr" must not match inside another name.
        const std::size_t end = at + word.size();
        // For "llvmpipe (LLVM 15.0.6, 256 bits)", at is 0 and end is 8, where a space follows, so
        // both tests hold.
        const bool is_start =
            at == 0 || std::isalnum(static_cast<unsigned char>(name[at - 1])) == 0;
        const bool is_end =
            end == name.size() || std::isalnum(static_cast<unsigned char>(name[end])) == 0;
        if (is_start && is_end) return true;
    }
    return false;
}

std::string OpenGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr)
        return {};
    // Searching backwards from position 0 makes this a prefix test, so "opengles2" passes too.
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return {};
    using GetString = const unsigned char*(SDLCALL*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr) return {};
    const unsigned char* name = get_string(GL_RENDERER_NAME);
    // glGetString returns null on error, which std::string must not be given.
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

}  // namespace kestrune
