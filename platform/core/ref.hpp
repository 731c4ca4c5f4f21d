#pragma once

#include <concepts>

#include "platform/core/object_id.hpp"

namespace kestrune {

// A weak reference to an element or a component: reads as absent (nullptr) once the object is
// destroyed. It must not be read after its stage is gone. T needs Id() and a function
// ObjectsOf(const T&) naming its stage's table (element.hpp and component.hpp declare them).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* object) {  // NOLINT: implicit on purpose, `Ref<Element> r = &e;`
        if (object != nullptr) {
            _table = &ObjectsOf(*object);  // found by argument-dependent lookup
            _id = object->Id();
            _object = object;
        }
    }
    Ref(T& object) : Ref(&object) {}  // NOLINT: implicit on purpose
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other)
        : _table(other._table), _id(other._id), _object(other._object) {}

    T* Get() const { return _table != nullptr && _table->IsLive(_id) ? _object : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    ObjectId Id() const { return _id; }
    void Reset() { *this = Ref(); }

  private:
    template <class U>
    friend class Ref;
    const ObjectTable* _table = nullptr;
    ObjectId _id;
    T* _object = nullptr;
};

}  // namespace kestrune
