/*
 * Builds the JSON by walking the elements depth first, carrying each parent's world transform down
 * to its children. Fields without a source are still written, as null or an empty string, so each
 * element's object has the same keys.
 */
#include "platform/app/tree_dump.hpp"

#include "platform/core/element.hpp"
#include "platform/core/graphic.hpp"
#include "platform/input/button.hpp"
#include "platform/input/toggle.hpp"

namespace kestrune {

namespace {

// Taking the transform as an argument spares each element the climb to the root that
// Element::World makes.
nlohmann::json DumpUnder(const Element& element, const WorldTransform& world) {
    nlohmann::json out;
    out["name"] = element.name;
    const Graphic* graphic = element.GetComponent<Graphic>();
    out["sprite"] = graphic != nullptr ? graphic->SpritePath() : std::string();
    out["text"] = graphic != nullptr ? graphic->Text() : std::string();
    const Rect rect = world.Bounds();
    out["rect"] = {rect.x, rect.y, rect.width, rect.height};
    out["active"] = element.IsActiveInHierarchy();
    out["active_self"] = element.IsActiveSelf();
    // An element with both a button and a toggle reports the button's state.
    if (const auto* button = element.GetComponent<Button>()) {
        out["interactable"] = button->IsInteractable();
    } else if (const auto* toggle = element.GetComponent<Toggle>()) {
        out["interactable"] = toggle->IsInteractable();
    } else {
        out["interactable"] = nullptr;
    }
    if (graphic != nullptr) {
        const Color c = graphic->color;
        out["color"] = {c.r, c.g, c.b, c.a};
    } else {
        out["color"] = nullptr;
    }
    // Created as an array, so an element without components gives [] and not null; the same goes
    // for the children below.
    nlohmann::json kinds = nlohmann::json::array();
    for (const auto& component : element.Components())
        kinds.push_back(component->Kind());
    out["components"] = std::move(kinds);
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : element.Children()) {
        children.push_back(DumpUnder(*child, child->WorldUnder(world)));
    }
    out["children"] = std::move(children);
    return out;
}

}  // namespace

nlohmann::json DumpTree(const Element& root) {
    // World includes any parents, so dumping a subtree still gives stage coordinates.
    return DumpUnder(root, root.World());
}

}  // namespace kestrune
