#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"
#include "platform/resources/sprite.hpp"
#include "platform/text/text_anchor.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {

class Element;
class Stage;

// The three fonts of every screen.
inline constexpr std::string_view COMMON_FONT = "Fonts/ASAP-Bold";       // body text, cells
inline constexpr std::string_view NUMBER_FONT = "Fonts/Digital-7MonoA";  // credit displays
inline constexpr std::string_view BOLD_FONT = "Fonts/RussoOne-Regular";  // titles, captions

// A size this close to (0, 0) (squared length below 1e-10) asks for the sprite's native size.
bool IsZeroSize(Vec2 size);

// What the factory makes, as data written with designated initialisers, so that every size,
// colour and sprite is named where it is given. Positions are offsets of the element's centre
// from its parent's centre, set on the element made (the builder attaches it there).
struct ImageSpec {
    std::string name{};
    std::string sprite{};  // "" for none: a rectangle of its colour
    Vec2 position{};
    Vec2 size{};  // (0, 0): the sprite's native size
    Color color = WHITE;
    ImageType type = ImageType::Sliced;
    Vec2 scale{1, 1};
    bool is_touch_target = true;  // false: touches reach what lies under it
};

// A sliced white image with a button on it; with a pressed or a disabled sprite it swaps
// sprites for its states.
struct ButtonSpec {
    std::string name{};
    std::string sprite{};
    Vec2 position{};
    Vec2 size{};  // (0, 0): the sprite's native size
    std::string pressed{};
    std::string disabled{};
    Vec2 scale{1, 1};
};

// A best-fit label that never catches touches, fitted to `size`; `font_size` 0 keeps the
// default size.
struct LabelSpec {
    std::string name{};
    std::string_view font = COMMON_FONT;
    std::string text{};
    int font_size = 0;
    Color color = WHITE;
    Vec2 size{};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float line_space = 1;
    Vec2 position{};
    Vec2 scale{1, 1};
    std::optional<LabelOutline> outline{};
};

// Makes every screen element (images of the kind asked, sliced unless said otherwise): a detached,
// active element with its image, button or label, its sprite or font loaded by resource path from
// the stage's resources at the moment of use. The caller attaches it and places it; positions are
// offsets of the element's centre from its parent's centre. A missing resource leaves the image
// without a sprite (a plain rectangle of its colour, at the default size when no size was asked) or
// the label without a font; nothing is reported.
class ElementFactory {
  public:
    explicit ElementFactory(Stage& stage) : _stage(stage) {}

    std::unique_ptr<Element> CreateImage(std::string_view name, std::string_view file, Vec2 size,
                                         Color color, ImageType type = ImageType::Sliced) const;
    std::unique_ptr<Element> CreateImage(std::string_view name, std::string_view file, Vec2 size,
                                         ImageType type = ImageType::Sliced) const;
    // From a sprite already in memory (a downloaded picture).
    std::unique_ptr<Element> CreateImage(std::string_view name, SpritePtr sprite, Vec2 size,
                                         Color color, ImageType type = ImageType::Sliced) const;
    std::unique_ptr<Element> CreateImage(std::string_view name, SpritePtr sprite, Vec2 size,
                                         ImageType type = ImageType::Sliced) const;

    // A sliced white image with a button on it. With a pressed or a disabled sprite the button
    // swaps sprites for its states; with neither it keeps the default colour tint.
    std::unique_ptr<Element> CreateButton(std::string_view name, std::string_view file, Vec2 size,
                                          std::function<void()> callback,
                                          std::string_view pressed = "",
                                          std::string_view disabled = "") const;

    // A best-fit text label that never catches touches. `font_size` 0 keeps the default size;
    std::unique_ptr<Element> CreateLabel(std::string_view name, std::string_view font,
                                         std::string_view label, int font_size, Color color,
                                         Vec2 label_size,
                                         TextAnchor anchor = TextAnchor::MiddleCenter,
                                         float line_space = 1) const;

    // The same from a description, placed and scaled as it says.
    std::unique_ptr<Element> Create(const ImageSpec& image) const;
    std::unique_ptr<Element> Create(const ButtonSpec& button, std::function<void()> on_click) const;
    std::unique_ptr<Element> Create(const LabelSpec& label) const;

    SpritePtr LoadSprite(std::string_view file) const;
    Stage& GetStage() const { return _stage; }

  private:
    std::unique_ptr<Element> NewImage(std::string_view name, SpritePtr sprite, Vec2 size,
                                      Color color, ImageType type) const;
    // An image of a named picture whose file has not come yet waits for it (AwaitedSprite).
    std::unique_ptr<Element> AwaitingFile(std::unique_ptr<Element> element, std::string_view file,
                                          Vec2 size) const;

    Stage& _stage;
};

}  // namespace kestrune
