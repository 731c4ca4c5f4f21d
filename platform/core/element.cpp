/*
 * Keeps the element tree: parents own their children and components, and each element caches
 * whether it is active in the hierarchy. Changes of parent or active flag go through
 * RefreshActive, which runs the enable and disable hooks. Destroy runs in two stages: hooks and
 * ids are finished at once, then the element is handed to the stage, so code still running inside
 * a hook does not lose its object.
 */
#include "platform/core/element.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/stage.hpp"

namespace kestrune {

const ObjectTable& ObjectsOf(const Element& element) {
    return element.GetStage().Objects();
}

Element::Element(Stage& stage, ElementDef def)
    : name(std::move(def.name)),
      position(def.position),
      size(def.size),
      scale(def.scale),
      rotation(def.rotation),
      _stage(&stage),
      _id(stage.Objects().Acquire()),
      _is_active_self(def.is_active) {}

Element::Element(Stage& stage, std::string element_name)
    : Element(stage, ElementDef{.name = std::move(element_name)}) {}

Element::Element(Stage& stage, std::string element_name, RootTag)
    : Element(stage, ElementDef{.name = std::move(element_name)}) {
    // The root has no parent to take its state from, so it is set active directly.
    _is_root = true;
    _is_active_in_hierarchy = true;
}

Element::~Element() {
    // Children go last to first, then the components; no hooks run here (Destroy runs them).
    while (!_children.empty())
        _children.pop_back();
    // A component's destructor reaches the stage through this element, so components must go while
    // the element is still whole.
    while (!_components.empty())
        _components.pop_back();
    _stage->Objects().Release(_id);
}

Element& Element::AddChild(std::unique_ptr<Element> child) {
    if (!child) throw std::invalid_argument("AddChild: no element");
    if (&child->GetStage() != _stage) throw std::invalid_argument("AddChild: another stage");
    Element& added = *child;
    // Parent and ownership are set before any hook runs, so OnEnable sees the element in its final
    // place.
    added._parent = this;
    _children.push_back(std::move(child));
    if (_is_destroyed) {
        // A child added under a destroyed parent, perhaps from a hook, ends at once and is freed
        // together with that parent.
        added.MarkDestroyed();
    } else {
        added.RefreshActive(_is_active_in_hierarchy);
    }
    return added;
}

Element& Element::AddChild(ElementDef def) {
    return AddChild(std::make_unique<Element>(*_stage, std::move(def)));
}

void Element::SetParent(Element& parent) {
    // The ancestor test prevents a cycle, in which elements would own each other and walks up the
    // tree would not end.
    if (_is_root || _parent == nullptr || &parent == this || IsAncestorOf(parent)) return;
    if (&parent == _parent) {
        MoveToFront();
        return;
    }
    // TakeChild leaves the cached active state alone, so a move between two active parents runs no
    // hooks.
    parent.AddChild(_parent->TakeChild(*this));
}

std::unique_ptr<Element> Element::TakeChild(Element& child) {
    auto found = std::find_if(_children.begin(), _children.end(),
                              [&](const auto& each) { return each.get() == &child; });
    if (found == _children.end()) return nullptr;
    std::unique_ptr<Element> taken = std::move(*found);
    _children.erase(found);
    taken->_parent = nullptr;
    return taken;
}

std::size_t Element::SiblingIndex() const {
    if (_parent == nullptr) return 0;
    const auto& siblings = _parent->_children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

void Element::SetSiblingIndex(std::size_t index) {
    if (_parent == nullptr) return;
    auto& siblings = _parent->_children;
    const std::size_t from = SiblingIndex();
    // Too large an index means the last place. The list holds at least this element, so size() - 1
    // cannot wrap.
    const std::size_t to = std::min(index, siblings.size() - 1);
    if (from < to) {
        // Rotating keeps the order of the others: moving A from 0 to 2 in A B C D gives B C A D.
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1,
                    siblings.begin() + to + 1);
    } else if (to < from) {
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
    }
}

void Element::MoveToFront() {
    if (_parent != nullptr) SetSiblingIndex(_parent->_children.size() - 1);
}

void Element::MoveToBack() {
    SetSiblingIndex(0);
}

// Searches depth first: a match inside the first child's subtree wins over a later direct child.
// The element itself is not tested, and inactive ones are found too.
Element* Element::Find(std::string_view element_name) const {
    for (const auto& child : _children) {
        if (child->name == element_name) return child.get();
        if (Element* found = child->Find(element_name)) return found;
    }
    return nullptr;
}

bool Element::IsAncestorOf(const Element& other) const {
    for (const Element* up = other._parent; up != nullptr; up = up->_parent) {
        if (up == this) return true;
    }
    return false;
}

void Element::SetActive(bool is_active) {
    if (is_active == _is_active_self || _is_destroyed) return;
    _is_active_self = is_active;
    // Without a parent a non-root element counts as inactive; its own flag takes effect once it is
    // added to an active parent.
    const bool is_parent_active =
        _is_root || (_parent != nullptr && _parent->_is_active_in_hierarchy);
    RefreshActive(is_parent_active);
}

void Element::RefreshActive(bool is_parent_active) {
    const bool is_active = (is_parent_active || _is_root) && _is_active_self && !_is_destroyed;
    if (is_active == _is_active_in_hierarchy) return;  // the subtree below is unchanged too
    _is_active_in_hierarchy = is_active;
    // Hooks may add or destroy elements and components: indices, re-checked every turn.
    if (is_active) {
        // The count is fixed because AdoptComponent itself enables components added by these
        // hooks; going further would enable them twice.
        const std::size_t count = _components.size();
        for (std::size_t i = 0; i < count && i < _components.size(); ++i) {
            _components[i]->OnEnable();
        }
        for (std::size_t i = 0; i < _children.size(); ++i) {
            // The flag is read afresh for each child, since a hook may have switched this element
            // off meanwhile.
            _children[i]->RefreshActive(_is_active_in_hierarchy);
        }
    } else {
        for (std::size_t i = _children.size(); i-- > 0;) {
            if (i < _children.size()) _children[i]->RefreshActive(false);
        }
        for (std::size_t i = 0; i < _components.size(); ++i)
            _components[i]->OnDisable();
        // Sequences are cancelled, not paused; enabling the element again does not bring them
        // back.
        _stage->Sequences().CancelOwnedBy(_id);
    }
}

void Element::Destroy() {
    if (_is_destroyed || _is_root) return;
    // Set before the hooks, so a hook that calls Destroy or SetActive on this element returns at
    // once.
    _is_destroyed = true;
    // Disable hooks first (children first), then destroy hooks, then leave the parent.
    RefreshActive(false);
    MarkDestroyed();
    if (_parent != nullptr) _stage->Bury(_parent->TakeChild(*this));
}

void Element::MarkDestroyed() {
    // The id is tested and not _is_destroyed, because Destroy has already set that flag before
    // calling here.
    if (_id.IsNull()) return;  // already marked
    _is_destroyed = true;
    _is_active_in_hierarchy = false;
    for (std::size_t i = _children.size(); i-- > 0;) {
        if (i < _children.size()) _children[i]->MarkDestroyed();
    }
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (component._is_dead) continue;
        component.OnDestroy();
        // Marked only after OnDestroy; the flag also tells the component's destructor not to
        // unregister again.
        component._is_dead = true;
        _stage->Unregister(component);
        _stage->Objects().Release(component._id);
    }
    _stage->Sequences().CancelOwnedBy(_id);
    _stage->Objects().Release(_id);
    _id = {};
}

void Element::AdoptComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    _components.push_back(std::move(component));
    // In an inactive element OnEnable waits for RefreshActive.
    if (_is_active_in_hierarchy) added.OnEnable();
}

SequenceId Element::StartSequence(Sequence sequence) {
    // An inactive element gets an empty id and the sequence is dropped. Otherwise this element's
    // id is recorded as owner, which is what the cancelling above goes by.
    if (!_is_active_in_hierarchy) return {};
    return _stage->Sequences().Start(std::move(sequence), _id);
}

// Recomputed up to the root at each call, so the cost grows with depth; nothing is cached that a
// change of position could make stale.
WorldTransform Element::World() const {
    if (_parent == nullptr) return {position, scale, rotation, size};
    return WorldUnder(_parent->World());
}

}  // namespace kestrune
