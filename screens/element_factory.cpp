/*
 * Turns names, sizes and specs into detached elements that the caller owns. A spec goes through
 * the matching Create method, which then sets place and scale; images and buttons share one path
 * that loads the sprite, builds the image and, if its file has yet to arrive, leaves a component
 * waiting for it. The factory keeps no state but a reference to the stage, which must outlive it.
 * Lookups that fail give null and the element is made all the same.
 */
#include "screens/element_factory.hpp"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/awaited_sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/label.hpp"

namespace kestrune {

// The bound is on the squared length, so a length under about 0.00001 counts as zero. Both sides
// must be near zero: (0, 70) is taken as a real size, not as a request for the native one.
bool IsZeroSize(Vec2 size) {
    return size.SquaredLength() < 1e-10f;
}

// Null for an empty name or a stage without resources, so callers can pass the result straight on
// to NewImage.
SpritePtr ElementFactory::LoadSprite(std::string_view file) const {
    if (file.empty() || _stage.resources == nullptr) return nullptr;
    return _stage.resources->GetSprite(file);
}

std::unique_ptr<Element> ElementFactory::NewImage(std::string_view name, SpritePtr sprite,
                                                  Vec2 size, Color color, ImageType type) const {
    auto element = std::make_unique<Element>(_stage, std::string(name));
    // Images are touch targets: a full-window image blocks every touch behind it.
    auto& image = element->AddComponent<Image>(std::move(sprite));
    image.is_raycast_target = true;
    // The sprite has to be in the image before this point, as the native size is taken from it.
    if (IsZeroSize(size)) {
        image.SetNativeSize();
    } else {
        element->size = size;
    }
    image.type = type;
    image.color = color;
    return element;
}

// Hands back the element it was given on every path, with or without the waiting component, so
// callers can wrap it around NewImage. Nothing is added when the sprite is already there, no file
// was named or the stage has no resources.
std::unique_ptr<Element> ElementFactory::AwaitingFile(std::unique_ptr<Element> element,
                                                      std::string_view file, Vec2 size) const {
    const Image* image = element->GetComponent<Image>();
    const Resources* resources = _stage.resources;
    if (image == nullptr || image->GetSprite() != nullptr || file.empty() || resources == nullptr)
        return element;
    // A file that is there but refused stays refused: only one still to come is waited for.
    const ResourceEntry* entry = resources->GetManifest().Find(file, ResourceKind::Sprite);
    // With an error code the check does not throw. If it fails it returns false, so a file that
    // cannot be looked up is treated as still to come.
    std::error_code error;
    // A name the manifest does not list has no file to wait for.
    if (entry == nullptr || std::filesystem::exists(resources->AssetsDir() / entry->file, error))
        return element;
    // Passes on whether the native size was asked for, because NewImage had no sprite to measure
    // and the wish would otherwise be lost.
    element->AddComponent<AwaitedSprite>(file, IsZeroSize(size));
    return element;
}

std::unique_ptr<Element> ElementFactory::CreateImage(std::string_view name, std::string_view file,
                                                     Vec2 size, Color color, ImageType type) const {
    return AwaitingFile(NewImage(name, LoadSprite(file), size, color, type), file, size);
}

std::unique_ptr<Element> ElementFactory::CreateImage(std::string_view name, std::string_view file,
                                                     Vec2 size, ImageType type) const {
    return AwaitingFile(NewImage(name, LoadSprite(file), size, WHITE, type), file, size);
}

// A sprite passed in has no file name, so there is nothing to wait for; a null one simply stays a
// plain rectangle.
std::unique_ptr<Element> ElementFactory::CreateImage(std::string_view name, SpritePtr sprite,
                                                     Vec2 size, Color color, ImageType type) const {
    return NewImage(name, std::move(sprite), size, color, type);
}

std::unique_ptr<Element> ElementFactory::CreateImage(std::string_view name, SpritePtr sprite,
                                                     Vec2 size, ImageType type) const {
    return NewImage(name, std::move(sprite), size, WHITE, type);
}

// Puts the button on the same element as its image, which therefore has to be made first to serve
// as the target graphic.
std::unique_ptr<Element> ElementFactory::CreateButton(std::string_view name, std::string_view file,
                                                      Vec2 size, std::function<void()> callback,
                                                      std::string_view pressed,
                                                      std::string_view disabled) const {
    auto element =
        AwaitingFile(NewImage(name, LoadSprite(file), size, WHITE, ImageType::Sliced), file, size);
    auto& button = element->AddComponent<Button>();
    button.SetTargetGraphic(element->GetComponent<Image>());
    // An empty callback is not registered; a click can still be added to the button later.
    if (callback) button.AddClick(std::move(callback));
    // One of the two sprites is enough to switch to swapping; the other is then passed on empty.
    if (!pressed.empty() || !disabled.empty()) {
        button.SetSpriteState(std::string(pressed), std::string(disabled));
        button.SetTransition(Button::Transition::SPRITE_SWAP);
    }
    return element;
}

std::unique_ptr<Element> ElementFactory::CreateLabel(std::string_view name, std::string_view font,
                                                     std::string_view label, int font_size,
                                                     Color color, Vec2 label_size,
                                                     TextAnchor anchor, float line_space) const {
    auto element = std::make_unique<Element>(_stage, std::string(name));
    auto& text = element->AddComponent<Label>();
    text.font = _stage.resources != nullptr ? _stage.resources->GetFont(font) : nullptr;
    text.text = std::string(label);
    // The asked size is also the best-fit maximum: with 30, text may shrink to fit its box but not
    // grow past 30. Zero or less leaves both values at the label's defaults.
    if (font_size > 0) {
        text.font_size = font_size;
        text.best_fit_max = font_size;
    }
    text.is_best_fit = true;
    text.color = color;
    text.anchor = anchor;
    element->size = label_size;
    text.line_spacing = line_space;
    // Labels never take touches, so a caption over a button leaves the button clickable.
    text.is_raycast_target = false;
    return element;
}

// Images are made as touch targets, so a spec that wants touches to pass has this undone
// afterwards. The image is there to dereference because NewImage adds one even when no sprite
// loads.
std::unique_ptr<Element> ElementFactory::Create(const ImageSpec& image) const {
    auto element = CreateImage(image.name, image.sprite, image.size, image.color, image.type);
    if (!image.is_touch_target) element->GetComponent<Image>()->is_raycast_target = false;
    element->position = image.position;
    element->scale = image.scale;
    return element;
}

// Place and scale are set while the element is still detached; the position takes its meaning from
// the parent it is attached to later.
std::unique_ptr<Element> ElementFactory::Create(const ButtonSpec& button,
                                                std::function<void()> on_click) const {
    auto element = CreateButton(button.name, button.sprite, button.size, std::move(on_click),
                                button.pressed, button.disabled);
    element->position = button.position;
    element->scale = button.scale;
    return element;
}

std::unique_ptr<Element> ElementFactory::Create(const LabelSpec& label) const {
    auto element = CreateLabel(label.name, label.font, label.text, label.font_size, label.color,
                               label.size, label.anchor, label.line_space);
    // Without an outline in the spec, the label keeps the one it was constructed with.
    if (label.outline) element->GetComponent<Label>()->outline = *label.outline;
    element->position = label.position;
    element->scale = label.scale;
    return element;
}

}  // namespace kestrune
