#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <SDL.h>

#include "platform/core/color.hpp"
#include "platform/core/object_id.hpp"
#include "platform/core/rect.hpp"
#include "platform/core/screen_geometry.hpp"
#include "platform/core/vec2.hpp"
#include "platform/core/world_transform.hpp"
#include "platform/render/damage_regions.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/patches.hpp"
#include "platform/render/texture_cache.hpp"
#include "platform/resources/sprite.hpp"

namespace kestrune {

class Element;
class Stage;

// Draws the element tree with an SDL renderer. Design units have their origin at
// the window's centre and y up; `units_per_pixel` is the screen geometry's scale,
// so a design point p lands on pixel ((p.x + WIN_SIZE.x / 2), (WIN_SIZE.y / 2 − p.y)) /
// units_per_pixel. Textures of sprites are made here, on first use, and freed with
// the painter or soon after their sprite is gone.
//
// What is painted when. PaintTree first walks the tree and records what each drawing
// component draws (its draw calls, each with the clip of the masks above it), then paints:
//   - everything, on a cleared screen, on the first paint, after Invalidate(), after the view,
//     the background colour or the painted tree changed, when damage tracking is off, and
//     when the changes cover most of the screen (FULL_REPAINT_SHARE);
//   - otherwise only the damaged regions, each cleared to the background and drawn again with
//     every recorded call that reaches into it, in tree order, clipped to it. The rest of the
//     picture is kept from the last paint.
// A component's draw calls are compared with those it made at the last paint (rectangle,
// sprite, source pixels, colour, clip): where they differ, where a component starts or stops
// drawing (shown, hidden, made, destroyed, faded to nothing, clipped away) and where one comes
// to lie under another it used to cover (re-ordered), the old and the new rectangle are
// damaged. Nothing needs telling: moving an element, changing its sprite, text or colour is
// seen at the next paint. Regions close to each other are merged (see DamageRegions).
// A region painted again is pixel for pixel what a full repaint would give.
//
// Damage tracking is on for the software renderer, whose picture stays between frames (the
// headless picture, a software window), unless it scales to a logical size. The accelerated
// renderer's picture does not survive presenting, and it draws a whole frame in a fraction of a
// millisecond: it repaints fully.
class Painter {
  public:
    // Repainting regions that cover more than this share of the screen costs more than
    // clearing and painting everything.
    static constexpr float FULL_REPAINT_SHARE = 0.6f;
    // The lists' room made at once.
    static constexpr std::size_t RESERVED_COMMANDS = 2048;
    static constexpr std::size_t RESERVED_DRAWABLES = 1024;

    Painter(SDL_Renderer* renderer, Vec2 win_size, float units_per_pixel);
    Painter(SDL_Renderer* renderer, const ScreenGeometry& geometry)
        : Painter(renderer, geometry.WIN_SIZE, geometry.scale) {}
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // After the window changed size.
    void SetView(Vec2 win_size, float units_per_pixel);
    void SetView(const ScreenGeometry& geometry) { SetView(geometry.window_size, geometry.scale); }
    SDL_Renderer* Renderer() const { return _renderer; }
    float PixelsPerUnit() const { return _pixels_per_unit; }
    Vec2 WinSize() const { return _win_size; }
    SDL_FPoint ToPixels(Vec2 design) const;
    // A world rectangle in whole pixels (edges rounded outwards).
    SDL_Rect ToPixelRect(const Rect& world) const;

    // Brings the picture up to date with every active element of the tree under `root` (its
    // own components first, then its children in sibling order, so later siblings lie on
    // top), applying the clip of each element with a "RectMask" to its descendants, nested
    // masks intersecting. See above for what is painted again.
    void PaintTree(const Element& root, Color background = BLACK);
    // Draws one element and its subtree over the picture now, under a parent transform; the
    // next PaintTree repaints everything.
    void PaintElement(const Element& element, const WorldTransform& parent);

    // Whether only what changed is painted again; on for the software renderer.
    void SetDamageTracking(bool is_tracked);
    bool IsDamageTracked() const { return _is_damage_tracked; }
    // The picture no longer shows the last paint (the window's surface was lost): the next
    // paint repaints everything.
    void Invalidate() { _is_invalid = true; }

    // What the last PaintTree did; for tests and benchmarks.
    struct PaintReport {
        bool is_full = false;
        std::size_t regions = 0;  // painted again (0 when full, or nothing changed)
        std::int64_t pixels = 0;  // painted again
        std::size_t drawables = 0;
        std::size_t commands = 0;
    };
    const PaintReport& LastPaint() const { return _report; }

    // --- drawing, for the components' Draw
    // A piece of a sprite into a piece of the element's rectangle (see Patch), tinted.
    void DrawPatch(const SpritePtr& sprite, const Patch& patch, const WorldTransform& world,
                   Color tint);
    // A plain rectangle in the element's units (lower-left corner relative to its centre).
    void FillRect(const Rect& local, const WorldTransform& world, Color color);

    // --- clipping; the painter's own stack, intersected
    void PushClip(const Rect& world);
    void PopClip();
    bool IsClippedAway() const { return _is_empty_clip; }

    // Writes what has been painted to a PNG file; false when it could not.
    bool Screenshot(const std::filesystem::path& file) const;
    // The colour of one pixel of what has been painted; for tests.
    Color ReadPixel(int x, int y) const;

    // Number of sprite textures held (for tests of the cache).
    std::size_t TextureCount() const { return _textures.Count(); }

  private:
    // What a drawing component drew at a paint: where, and a signature of its draw calls.
    struct Drawable {
        ObjectId id;
        PixelRect bounds;
        std::uint64_t signature = 0;
        bool is_seen = false;  // drawn again at the paint being made
    };
    // Per object-table slot: where the component's drawable sits in the last paint's list.
    struct PaintRecord {
        std::uint32_t generation = 0;
        std::uint32_t slot = 0;
        std::uint64_t paint = 0;
    };

    PixelRect Screen() const;
    void BeginRecording();
    void Record(const Element& element, const WorldTransform& parent);
    void AddCommand(const DrawCommand& command);
    // Whether pixels drawn over `covered` would all fall outside the current clip.
    bool IsOutsideClip(const PixelRect& covered) const;
    void GatherDamage();
    void KeepRecords();
    void PaintAll(Color background);
    void PaintRegion(const PixelRect& region, Color background);
    void Replay(const DrawCommand& command, const PixelRect& region);
    void ApplyClip(const PixelRect& clip);

    SDL_Renderer* _renderer;
    Vec2 _win_size;
    float _pixels_per_unit = 1;
    bool _is_software = false;
    // Software and unscaled: sprites are drawn pre-scaled, so that clipping cuts them exactly,
    // and damage can be painted.
    bool _is_exact = false;
    bool _is_damage_tracked = false;
    TextureCache _textures;

    // This paint's recording.
    std::vector<PixelRect> _clips;
    bool _is_empty_clip = false;
    std::vector<DrawCommand> _commands;
    std::vector<Drawable> _drawables;

    // The last paint: its drawables (their commands are gone, their rectangles and signatures
    // kept), their records by object slot, and what it painted.
    std::vector<Drawable> _painted;
    std::vector<PaintRecord> _records;
    std::uint64_t _paint = 0;
    bool _is_invalid = true;
    const Element* _painted_root = nullptr;
    Color _painted_background = BLACK;
    DamageRegions _damage;
    PaintReport _report;
    PixelRect _applied_clip;
};

}  // namespace kestrune
