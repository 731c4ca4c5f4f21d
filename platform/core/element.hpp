#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object_id.hpp"
#include "platform/core/rect.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/vec2.hpp"
#include "platform/core/world_transform.hpp"

namespace kestrune {

class Element;
class Stage;

// The object table of the element's stage, for Ref.
const ObjectTable& ObjectsOf(const Element& element);

// Defaults of a new element: centred on its parent, 100 x 100, unscaled, active.
struct ElementDef {
    std::string name{};
    Vec2 position{};
    Vec2 size{100, 100};
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise
    bool is_active = true;
};

// A named screen element. Its position is the offset of its centre from its parent's centre in
// the parent's units (y up). A parent owns its children, drawn first to last (the last one on
// top), and its components.
//
// Elements are made detached (`std::make_unique<Element>(stage, ...)`) or straight under a
// parent (`parent.AddChild({.name = "Top", .position = {0, 500}})`). Destroy() takes effect at
// once: the subtree leaves the tree, its ids are released (every Ref reads absent) and its
// sequences end; the memory is freed at the end of the frame, so an element may destroy itself
// or its parent from an update or a handler.
class Element {
  public:
    Element(Stage& stage, ElementDef def);
    explicit Element(Stage& stage, std::string name = {});
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    std::string name;
    Vec2 position;
    Vec2 size{100, 100};
    Vec2 scale{1, 1};
    float rotation = 0;

    Stage& GetStage() const { return *_stage; }
    ObjectId Id() const { return _id; }
    Ref<Element> GetRef() { return Ref<Element>(this); }

    // --- tree
    Element* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<Element>>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    Element& Child(std::size_t index) const { return *_children.at(index); }
    // Attaches a detached element as the last child, keeping its local values; returns it.
    Element& AddChild(std::unique_ptr<Element> child);
    Element& AddChild(ElementDef def = {});
    // Moves this element (with its subtree) under another parent as its last child, keeping
    // its local values. Refused when the new parent lies inside this subtree.
    void SetParent(Element& parent);
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void MoveToFront();  // drawn last: on top of its siblings
    void MoveToBack();
    // The first descendant (depth first, in sibling order) with that name.
    Element* Find(std::string_view element_name) const;
    bool IsAncestorOf(const Element& other) const;

    // --- activity
    void SetActive(bool is_active);
    bool IsActiveSelf() const { return _is_active_self; }
    // Active itself, every ancestor active, and attached under the stage's root.
    bool IsActiveInHierarchy() const { return _is_active_in_hierarchy; }
    bool IsDestroyed() const { return _is_destroyed; }
    void Destroy();

    // --- components
    template <class C, class... Args>
    requires std::is_base_of_v<Component, C> C& AddComponent(Args&&... args) {
        auto component = std::make_unique<C>(*this, std::forward<Args>(args)...);
        C& added = *component;
        // The stage calls the steps and frames only of a class that has its own.
        added._is_stepped =
            !std::is_same_v<decltype(&C::FixedUpdate), decltype(&Component::FixedUpdate)>;
        added._is_updated = !std::is_same_v<decltype(&C::Update), decltype(&Component::Update)>;
        AdoptComponent(std::move(component));
        return added;
    }
    template <class C>
    C* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* found = dynamic_cast<C*>(component.get())) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // --- sequences
    // Runs a sequence owned by this element: it ends when the element is hidden or destroyed.
    // Refused (ended at once, empty id) while the element is not active in the hierarchy.
    SequenceId StartSequence(Sequence sequence);

    // --- geometry
    WorldTransform World() const;
    Rect WorldRect() const { return World().Bounds(); }
    // The transform of this element when its parent's world transform is `parent`.
    WorldTransform WorldUnder(const WorldTransform& parent) const {
        return parent.Child(position, scale, rotation, size);
    }

  private:
    friend class Stage;
    struct RootTag {};
    Element(Stage& stage, std::string element_name, RootTag);

    void AdoptComponent(std::unique_ptr<Component> component);
    // Brings the cached activity up to date below a parent whose state is `is_parent_active`.
    void RefreshActive(bool is_parent_active);
    void MarkDestroyed();
    std::unique_ptr<Element> TakeChild(Element& child);

    Stage* _stage;
    ObjectId _id;
    Element* _parent = nullptr;
    std::vector<std::unique_ptr<Element>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _is_active_self = true;
    bool _is_active_in_hierarchy = false;
    bool _is_root = false;
    bool _is_destroyed = false;
};

}  // namespace kestrune
