/*
 * Fills in an image's sprite once its file has come. The constructor notes the arrival count and
 * keeps the image blank; Update then asks for the sprite only when that count has changed, and
 * stops for good once the sprite is set or the image is gone.
 */
#include "platform/ui/awaited_sprite.hpp"

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/image.hpp"

namespace kestrune {

AwaitedSprite::AwaitedSprite(Element& element, std::string_view path, bool is_native_size)
    : Component(element),
      _path(path),
      _is_native_size(is_native_size),
      _arrivals_seen(GetStage().resources != nullptr ? GetStage().resources->Arrivals() : 0) {
    if (Image* image = element.GetComponent<Image>()) image->is_plain_without_sprite = false;
}

void AwaitedSprite::Update(float /*dt*/) {
    Resources* resources = GetStage().resources;
    if (!_is_waiting || resources == nullptr || resources->Arrivals() == _arrivals_seen) return;
    // Noted before the lookup, so a miss waits for the next arrival instead of asking again every
    // update.
    _arrivals_seen = resources->Arrivals();
    Image* image = GetElement().GetComponent<Image>();
    if (image == nullptr) {
        _is_waiting = false;
        return;
    }
    SpritePtr sprite = resources->GetSprite(_path);
    if (sprite == nullptr) return;  // not among these files; perhaps the next ones
    image->SetSprite(std::move(sprite));
    if (_is_native_size) image->SetNativeSize();
    // Gives back the plain rectangle that the constructor switched off.
    image->is_plain_without_sprite = true;
    _is_waiting = false;
}

}  // namespace kestrune
