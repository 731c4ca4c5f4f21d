/*
 * Keeps the list of credit displays and the handles that end a registration. While the list is
 * walked, Remove only empties an entry, and the outermost walk drops the empty ones as it ends. A
 * handle holds the list weakly, so it does not keep it alive.
 */
#include "session/state/credit_observers.hpp"

#include <algorithm>

namespace kestrune {

uint64_t CreditObservers::Add(CreditScreen screen, CreditObserver& observer) {
    // Ids start at 1 and go up, which leaves 0 to mean no registration in a handle.
    const uint64_t id = _next_id++;
    _entries.push_back({.screen = screen, .observer = &observer, .id = id});
    return id;
}

void CreditObservers::Remove(uint64_t id) {
    for (Entry& entry : _entries) {
        if (entry.id == id) entry.observer = nullptr;
    }
    // Erasing during a walk would shift later entries down, and the walk's index would skip one.
    if (_walking == 0) DropGone();
}

bool CreditObservers::RunPendingCompletions(CreditScreen screen) {
    bool ran = false;
    Walk([&](const Entry& entry) {
        if (entry.screen == screen && entry.observer->RunPendingCompletion()) ran = true;
    });
    return ran;
}

bool CreditObservers::IsEmpty() const {
    return std::none_of(_entries.begin(), _entries.end(),
                        [](const Entry& entry) { return entry.observer != nullptr; });
}

void CreditObservers::DropGone() {
    std::erase_if(_entries, [](const Entry& entry) { return entry.observer == nullptr; });
}

CreditRegistration& CreditRegistration::operator=(CreditRegistration&& other) noexcept {
    if (this != &other) {
        // Without this the old entry would stay listed with no handle left to remove it.
        End();
        _list = std::move(other._list);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void CreditRegistration::End() {
    if (_id == 0) return;
    if (auto list = _list.lock()) list->Remove(_id);
    _id = 0;
    _list.reset();
}

}  // namespace kestrune
