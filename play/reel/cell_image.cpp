/*
 * Puts a sprite on a cell, or on the lit copy over it, and returns the graphic so the caller can
 * tint it.
 */
#include "play/reel/cell_image.hpp"

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/image.hpp"

namespace kestrune {

Graphic& AttachCellImage(Element& element, std::string_view path) {
    Resources* resources = element.GetStage().resources;
    auto& image = element.AddComponent<Image>(resources ? resources->GetSprite(path) : nullptr);
    image.SetNativeSize();
    image.is_raycast_target = false;
    return image;
}

}  // namespace kestrune
