#include "platform/render/painter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/component.hpp"
#include "platform/core/element.hpp"
#include "platform/resources/image_library.hpp"
#include "platform/system/logger.hpp"

namespace kestrune {
namespace {

// Each component's signature starts from this same value, so equal calls give equal signatures
// from one paint to the next.
constexpr std::uint64_t SIGNATURE_SEED = 0xCBF29CE484222325ull;

// Clamps, then rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.5, cut
// to 255.
Uint8 Byte(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ColorBytes(Color color) {
    return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
}

// Upright and not mirrored: drawn with a plain copy, which is exact and fast.
bool IsUpright(const WorldTransform& world) {
    // Whole turns such as 360 or -720 count as upright. The test is exact, so a rotation of 0.01
    // degrees, or a scale of zero, takes the quad path.
    return std::fmod(world.rotation, 360.0f) == 0 && world.scale.x > 0 && world.scale.y > 0;
}

// One match is enough: the clip comes from the element's own bounds, not from the component.
bool HasMask(const Element& element) {
    for (const auto& component : element.Components()) {
        if (component->Kind() == "RectMask") return true;
    }
    return false;
}

// The order of the tests matters: info is filled in by the call, so its flags are read after the
// call has succeeded.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// A length in pixels drawn from a source of `source` pixels: the source's own when they are
// the same but for rounding (text is set at its size on screen).
int PixelLength(float start, float length, int source) {
    if (std::abs(length - static_cast<float>(source)) < 0.01f) return source;
    // Rounds both edges rather than the length, so pieces that share an edge meet without a gap or
    // overlap. Start 10.4 and length 20.3 give 31 - 10 = 21 pixels; the same length from 10.0
    // gives 30 - 10 = 20.
    return static_cast<int>(std::lround(start + length) - std::lround(start));
}

SDL_Rect ToSdl(const PixelRect& rect) {
    return {rect.x, rect.y, rect.w, rect.h};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, Vec2 win_size, float units_per_pixel)
    : _renderer(renderer), _is_software(IsSoftware(renderer)), _textures(renderer) {
    // Room for a busy screen at once (a game screen draws a few hundred calls from under two
    // hundred components), so that a banner or a pop-up seen for the first time in a running
    // game does not grow the lists.
    _commands.reserve(RESERVED_COMMANDS);
    _drawables.reserve(RESERVED_DRAWABLES);
    // KeepRecords swaps this list with _drawables, so both need the same room.
    _painted.reserve(RESERVED_DRAWABLES);
    _is_damage_tracked = _is_software;
    SetView(win_size, units_per_pixel);
}

void Painter::SetView(Vec2 win_size, float units_per_pixel) {
    _win_size = win_size;
    // The inverse is stored: 0.5 units per pixel gives 2 pixels per unit. Zero or a negative value
    // falls back to 1 instead of dividing by it.
    _pixels_per_unit = units_per_pixel > 0 ? 1.0f / units_per_pixel : 1.0f;
    // The kept rectangles are in pixels of the old view and can't be compared with new ones.
    _is_invalid = true;
}

void Painter::SetDamageTracking(bool is_tracked) {
    _is_damage_tracked = is_tracked;
    _is_invalid = true;
}

SDL_FPoint Painter::ToPixels(Vec2 design) const {
    // Moves the origin from the centre to the upper-left corner and flips y. With an 800 by 600
    // window at 2 pixels per unit, (0, 0) lands on (800, 600) and (-400, 300) on (0, 0).
    return {(design.x + _win_size.x * 0.5f) * _pixels_per_unit,
            (_win_size.y * 0.5f - design.y) * _pixels_per_unit};
}

SDL_Rect Painter::ToPixelRect(const Rect& world) const {
    // The upper edge in design units is y + height, since y grows upwards there and downwards in
    // pixels.
    const SDL_FPoint upper_left = ToPixels({world.x, world.y + world.height});
    const SDL_FPoint lower_right = ToPixels({world.x + world.width, world.y});
    // A hair of tolerance, so a mask that sits on whole pixels is not widened by rounding.
    const int left = static_cast<int>(std::floor(upper_left.x + 1e-3f));
    const int top = static_cast<int>(std::floor(upper_left.y + 1e-3f));
    // A right edge at 20.2 rounds up to 21, while 20.0005 less the tolerance is 19.9995 and stays
    // at 20.
    const int right = static_cast<int>(std::ceil(lower_right.x - 1e-3f));
    const int bottom = static_cast<int>(std::ceil(lower_right.y - 1e-3f));
    // A rectangle with crossed edges gets a size of zero, which PushClip then treats as an empty
    // clip.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

PixelRect Painter::Screen() const {
    return {0, 0, static_cast<int>(std::lround(_win_size.x * _pixels_per_unit)),
            static_cast<int>(std::lround(_win_size.y * _pixels_per_unit))};
}

// --- recording

void Painter::BeginRecording() {
    // A renderer that scales what it is given (a logical size on a window) would scale the
    // copies again and cut them inexactly: it gets the sprites as they are and is painted whole.
    float scale_x = 1;
    float scale_y = 1;
    SDL_RenderGetScale(_renderer, &scale_x, &scale_y);
    _is_exact = _is_software && scale_x == 1 && scale_y == 1;
    _clips.clear();
    _clips.push_back(Screen());
    _is_empty_clip = false;
    _commands.clear();
    _drawables.clear();
}

void Painter::Record(const Element& element, const WorldTransform& parent) {
    if (!element.IsActiveSelf() || element.IsDestroyed()) return;
    const WorldTransform world = element.WorldUnder(parent);
    if (!_is_empty_clip) {
        for (const auto& component : element.Components()) {
            const std::size_t first = _commands.size();
            component->Draw(*this, world);
            if (_commands.size() == first) continue;
            Drawable drawable{.id = component->Id(), .bounds = {}, .signature = SIGNATURE_SEED};
            for (std::size_t i = first; i < _commands.size(); ++i) {
                drawable.bounds = Union(drawable.bounds, _commands[i].bounds);
                drawable.signature = Signed(drawable.signature, _commands[i]);
            }
            _drawables.push_back(drawable);
        }
    }
    const bool has_mask = HasMask(element);
    if (has_mask) PushClip(world.Bounds());
    // Children of an element masked away are not visited: nothing of them could show.
    if (!_is_empty_clip) {
        for (const auto& child : element.Children())
            Record(*child, world);
    }
    if (has_mask) PopClip();
}

bool Painter::IsOutsideClip(const PixelRect& covered) const {
    return Intersection(covered, _clips.back()).IsEmpty();
}

void Painter::AddCommand(const DrawCommand& command) {
    // The clip is copied into the command because the stack has been unwound by the time Replay
    // runs. Bounds are what remains inside it: a target covering x 0 to 50 under a clip from 40 to
    // 100 keeps 40 to 50.
    DrawCommand& added = _commands.emplace_back(command);
    added.clip = _clips.back();
    added.bounds =
        Intersection(added.kind == DrawCommand::Kind::COPY || added.kind == DrawCommand::Kind::FILL
                         ? CoveredPixels(added.target)
                         : CoveredPixels(added.corners),
                     added.clip);
    // Clipped away entirely: it draws nothing, so it is not kept.
    if (added.bounds.IsEmpty()) _commands.pop_back();
}

void Painter::DrawPatch(const SpritePtr& sprite, const Patch& patch, const WorldTransform& world,
                        Color tint) {
    if (_is_empty_clip || sprite == nullptr || tint.a <= 0) return;
    if (patch.target.width == 0 || patch.target.height == 0) return;
    // Shrunk to nothing (a button before it pops up) covers no pixel; the software renderer
    // would still turn the whole picture for it.
    if (world.scale.x == 0 || world.scale.y == 0) return;
    DrawCommand command;
    command.color = ColorBytes(tint);
    const Rect& target = patch.target;
    if (IsUpright(world)) {
        command.kind = DrawCommand::Kind::COPY;
        command.source = {static_cast<int>(std::lround(patch.source.x)),
                          static_cast<int>(std::lround(patch.source.y)),
                          std::max(1, static_cast<int>(std::lround(patch.source.width))),
                          std::max(1, static_cast<int>(std::lround(patch.source.height)))};
        const SDL_FPoint corner = ToPixels(world.ToWorld({target.x, target.y + target.height}));
        const float width = target.width * world.scale.x * _pixels_per_unit;
        const float height = target.height * world.scale.y * _pixels_per_unit;
        if (_is_exact) {
            // Whole pixels, and a copy of the sprite at that size: the software renderer
            // cuts an unscaled copy exactly where a clip ends.
            const int x = static_cast<int>(std::lround(corner.x));
            const int y = static_cast<int>(std::lround(corner.y));
            const int w = PixelLength(corner.x, width, command.source.w);
            const int h = PixelLength(corner.y, height, command.source.h);
            if (w <= 0 || h <= 0) return;
            command.target = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                              static_cast<float>(h)};
            // A picture clipped away entirely is not decoded nor made a texture for.
            if (IsOutsideClip(CoveredPixels(command.target))) return;
            command.texture = _textures.Scaled(sprite, command.source, w, h);
            if (w != command.source.w || h != command.source.h) command.source = {0, 0, w, h};
        } else {
            command.target = {corner.x, corner.y, width, height};
            if (IsOutsideClip(CoveredPixels(command.target))) return;
            command.texture = _textures.Of(sprite);
        }
        if (!command.texture) return;
        AddCommand(command);
        return;
    }
    // Turned or mirrored: two textured triangles, the tint in the vertices.
    command.kind = DrawCommand::Kind::TEXTURED_QUAD;
    const float width = static_cast<float>(sprite->Width());
    const float height = static_cast<float>(sprite->Height());
    const float u0 = patch.source.x / width;
    const float u1 = (patch.source.x + patch.source.width) / width;
    const float v0 = patch.source.y / height;
    const float v1 = (patch.source.y + patch.source.height) / height;
    const Vec2 corners[4] = {{target.x, target.y + target.height},
                             {target.x + target.width, target.y + target.height},
                             {target.x + target.width, target.y},
                             {target.x, target.y}};
    command.uv = {SDL_FPoint{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i)
        command.corners[static_cast<std::size_t>(i)] = ToPixels(world.ToWorld(corners[i]));
    if (IsOutsideClip(CoveredPixels(command.corners))) return;
    command.texture = _textures.Of(sprite);
    if (!command.texture) return;
    AddCommand(command);
}

void Painter::FillRect(const Rect& local, const WorldTransform& world, Color color) {
    if (_is_empty_clip || color.a <= 0 || local.width == 0 || local.height == 0) return;
    DrawCommand command;
    command.color = ColorBytes(color);
    if (IsUpright(world)) {
        command.kind = DrawCommand::Kind::FILL;
        const SDL_FPoint corner = ToPixels(world.ToWorld({local.x, local.y + local.height}));
        command.target = {corner.x, corner.y, local.width * world.scale.x * _pixels_per_unit,
                          local.height * world.scale.y * _pixels_per_unit};
        AddCommand(command);
        return;
    }
    command.kind = DrawCommand::Kind::FILLED_QUAD;
    const Vec2 corners[4] = {{local.x, local.y + local.height},
                             {local.x + local.width, local.y + local.height},
                             {local.x + local.width, local.y},
                             {local.x, local.y}};
    for (int i = 0; i < 4; ++i)
        command.corners[static_cast<std::size_t>(i)] = ToPixels(world.ToWorld(corners[i]));
    AddCommand(command);
}

void Painter::PushClip(const Rect& world) {
    const SDL_Rect pixels = ToPixelRect(world);
    const PixelRect clip{pixels.x, pixels.y, pixels.w, pixels.h};
    _clips.push_back(_clips.empty() ? clip : Intersection(_clips.back(), clip));
    _is_empty_clip = _clips.back().IsEmpty();
}

void Painter::PopClip() {
    if (_clips.size() > 1) _clips.pop_back();
    _is_empty_clip = _clips.back().IsEmpty();
}

// --- painting

void Painter::PaintTree(const Element& root, Color background) {
    _textures.Sweep();
    _applied_clip = {};  // whatever SDL holds now is set again
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    BeginRecording();
    // The root may sit inside a larger tree: it is placed by its parent's transform, but masks
    // above it are not applied, as recording starts from the screen clip.
    const Element* parent = root.Parent();
    Record(root, parent ? parent->World() : WorldTransform{});

    // Regions can be repainted only over a picture that matches the records; each of these
    // conditions means it doesn't, or that it can't be cut exactly.
    const bool is_full = !_is_damage_tracked || _is_invalid || _painted_root != &root ||
                         _painted_background != background || !_is_exact;
    _report = {};
    // Counted before KeepRecords, which swaps another list into _drawables.
    _report.drawables = _drawables.size();
    _report.commands = _commands.size();
    if (!is_full) GatherDamage();
    const PixelRect screen = Screen();
    // On a screen of 1000 by 500 pixels the limit is 300000: damage above that is painted as a
    // full repaint.
    if (is_full || _damage.Area() > static_cast<std::int64_t>(FULL_REPAINT_SHARE *
                                                              static_cast<float>(screen.Area()))) {
        PaintAll(background);
        _report.is_full = true;
        _report.pixels = screen.Area();
    } else {
        for (const PixelRect& region : _damage)
            PaintRegion(region, background);
        _report.regions = _damage.Count();
        _report.pixels = _damage.Area();
    }
    // Needed after full paints too, since the next paint compares against these records.
    KeepRecords();
    _is_invalid = false;
    _painted_root = &root;
    _painted_background = background;
}

void Painter::PaintElement(const Element& element, const WorldTransform& parent) {
    _applied_clip = {};
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    BeginRecording();
    Record(element, parent);
    const PixelRect screen = Screen();
    for (const DrawCommand& command : _commands)
        Replay(command, screen);
    // The picture now holds drawing that the records of the last paint don't describe, so regions
    // can't be patched into it.
    _is_invalid = true;
}

// Matches this paint's drawables with the last paint's by component id, and collects the
// rectangles that are new, changed, re-ordered or gone.
void Painter::GatherDamage() {
    _damage.Reset(Screen());
    // The highest old slot met so far. If A, B, C were painted in slots 0, 1, 2 and now come as A,
    // C, B, then C raises it to 2 and B, with slot 1, is found to have moved above C.
    std::size_t latest_slot = 0;
    bool has_latest = false;
    for (const Drawable& drawable : _drawables) {
        const ObjectId id = drawable.id;
        const PaintRecord* record = id.index < _records.size() ? &_records[id.index] : nullptr;
        // The generation tells a reused index from the same component. The paint number rules out
        // a component that did not draw last time, whose slot would point at some other entry.
        if (record == nullptr || record->generation != id.generation || record->paint != _paint) {
            _damage.Add(drawable.bounds);  // new since the last paint
            continue;
        }
        Drawable& before = _painted[record->slot];
        before.is_seen = true;
        if (before.signature != drawable.signature || before.bounds != drawable.bounds) {
            // The old rectangle uncovers what was beneath, and the new one shows the drawable in
            // its present state.
            _damage.Add(before.bounds);
            _damage.Add(drawable.bounds);
        } else if (has_latest && record->slot < latest_slot) {
            // Drawn after one it used to lie under: repaint it so the order is right.
            _damage.Add(drawable.bounds);
        }
        if (!has_latest || record->slot > latest_slot) latest_slot = record->slot;
        has_latest = true;
    }
    for (const Drawable& before : _painted) {
        if (!before.is_seen) _damage.Add(before.bounds);  // gone
    }
}

void Painter::KeepRecords() {
    // Raised before the records are written, so they carry the number GatherDamage will ask for.
    // Entries that resize adds hold 0 and match no paint.
    ++_paint;
    for (std::size_t slot = 0; slot < _drawables.size(); ++slot) {
        const ObjectId id = _drawables[slot].id;
        if (id.index >= _records.size()) _records.resize(id.index + 1);
        _records[id.index] = {id.generation, static_cast<std::uint32_t>(slot), _paint};
    }
    // The new list enters with is_seen false throughout, as Record made it, ready for the next
    // comparison. The old one is emptied by the next BeginRecording.
    std::swap(_painted, _drawables);
}

void Painter::PaintAll(Color background) {
    const SDL_Color clear = ColorBytes(background);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // An empty rectangle stands for no clip. Replay doesn't apply empty clips, so the first
    // command drawn sets its own.
    _applied_clip = {};
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    const PixelRect screen = Screen();
    for (const DrawCommand& command : _commands)
        Replay(command, screen);
}

void Painter::PaintRegion(const PixelRect& region, Color background) {
    const SDL_Color clear = ColorBytes(background);
    ApplyClip(region);
    // Without blending the fill replaces the old pixels; a translucent background would otherwise
    // let the previous picture show through.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    const SDL_Rect whole = ToSdl(region);
    SDL_RenderFillRect(_renderer, &whole);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);  // untextured quads blend
    for (const DrawCommand& command : _commands) {
        // Commands run in recorded order, so layers stack as in a full paint. Replay cuts each to
        // the region and leaves the pixels around it alone.
        if (Overlap(command.bounds, region)) Replay(command, region);
    }
}

void Painter::ApplyClip(const PixelRect& clip) {
    // Holds only while clip changes go through _applied_clip; code that sets SDL's clip directly
    // must update it, as PaintAll does.
    if (clip == _applied_clip) return;
    _applied_clip = clip;
    const SDL_Rect rect = ToSdl(clip);
    SDL_RenderSetClipRect(_renderer, &rect);
}

void Painter::Replay(const DrawCommand& command, const PixelRect& region) {
    const PixelRect clip = Intersection(command.clip, region);
    // SDL reads an empty clip rectangle as "no clipping"; nothing may be drawn instead.
    if (clip.IsEmpty()) return;
    ApplyClip(clip);
    const SDL_Color& c = command.color;
    switch (command.kind) {
        case DrawCommand::Kind::COPY:
            // The tint is state of the texture, which several commands may share, so it is set
            // before each copy.
            SDL_SetTextureColorMod(command.texture.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(command.texture.texture, c.a);
            SDL_RenderCopyF(_renderer, command.texture.texture, &command.source, &command.target);
            break;
        case DrawCommand::Kind::TEXTURED_QUAD:
        case DrawCommand::Kind::FILLED_QUAD: {
            const bool is_textured = command.kind == DrawCommand::Kind::TEXTURED_QUAD;
            if (is_textured) {
                // Clears a tint left by an earlier copy; here the colour comes from the vertices
                // and would otherwise be applied on top of it.
                SDL_SetTextureColorMod(command.texture.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(command.texture.texture, 255);
            }
            SDL_Vertex vertices[4];
            for (std::size_t i = 0; i < 4; ++i)
                vertices[i] = {command.corners[i], c, is_textured ? command.uv[i] : SDL_FPoint{}};
            // Two triangles sharing the diagonal from corner 0 to corner 2.
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(_renderer, is_textured ? command.texture.texture : nullptr, vertices,
                               4, indices, 6);
            break;
        }
        case DrawCommand::Kind::FILL:
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(_renderer, &command.target);
            break;
    }
}

bool Painter::Screenshot(const std::filesystem::path& file) const {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    bool is_written = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                           surface->pixels, surface->pitch) == 0;
    if (is_written) {
        // What is on screen is opaque, whatever the alpha the renderer kept.
        auto* pixels = static_cast<Uint8*>(surface->pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                pixels[y * surface->pitch + x * 4 + 3] = 255;
        }
        const ImageLibrary* image = Image();
        is_written = image != nullptr && image->SavePngFile(surface, file.c_str()) == 0;
    }
    SDL_FreeSurface(surface);
    if (!is_written) Logger::Log("painter: screenshot not written", file.string());
    return is_written;
}

Color Painter::ReadPixel(int x, int y) const {
    // Starts at zero, so a read that writes nothing gives black with alpha 0. Unlike Screenshot,
    // the alpha is returned as the renderer holds it.
    Uint8 rgba[4] = {0, 0, 0, 0};
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
    return Color::Bytes(rgba[0], rgba[1], rgba[2], rgba[3] / 255.0f);
}

}  // namespace kestrune
