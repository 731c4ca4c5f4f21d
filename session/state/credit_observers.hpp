#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kestrune {

// How a credit display shows a change: not at all, the new total at once, or counting up to it.
enum class CounterUpdate { Skip, Set, Count };

// The screens with a credit display; the crediting rule says for each how it shows a change.
enum class CreditScreen { Lobby, Game, Free, Shop };

// A credit display that the wallet keeps showing the credits while it is registered.
class CreditObserver {
  public:
    virtual ~CreditObserver() = default;
    // Shows `credit` as `update` says (Set or Count, never Skip).
    virtual void ShowCredit(CounterUpdate update, int64_t credit) = 0;
    // Runs the completion of a count-up still under way on the display; whether there was one.
    virtual bool RunPendingCompletion() = 0;
};

// The registered displays, in the order they registered. A display registered or gone while
// the list is being told of a change (a count-up's completion may start the next spin, or open
// a screen) is safe: the newcomer is told too, the one gone is not.
class CreditObservers {
  public:
    struct Entry {
        CreditScreen screen = CreditScreen::Lobby;
        CreditObserver* observer = nullptr;  // none: gone, dropped once nobody walks the list
        uint64_t id = 0;
    };

    uint64_t Add(CreditScreen screen, CreditObserver& observer);
    void Remove(uint64_t id);

    // Runs each pending count-up completion of the displays of `screen`; whether one ran.
    bool RunPendingCompletions(CreditScreen screen);
    // Tells every display of each screen its update (Skip: left alone).
    template <class UpdateOf>
    void Show(UpdateOf update_of, int64_t credit) {
        Walk([&](const Entry& entry) {
            if (const CounterUpdate update = update_of(entry.screen);
                update != CounterUpdate::Skip) {
                entry.observer->ShowCredit(update, credit);
            }
        });
    }
    bool IsEmpty() const;

  private:
    template <class Visit>
    void Walk(Visit visit) {
        ++_walking;
        // By index and by copy: a display may register while the list is walked.
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            const Entry entry = _entries[i];
            if (entry.observer != nullptr) visit(entry);
        }
        if (--_walking == 0) DropGone();
    }
    void DropGone();

    std::vector<Entry> _entries;
    uint64_t _next_id = 1;
    int _walking = 0;
};

// One display's registration with the wallet: it ends when this goes (or is moved from). The
// wallet may go first; the registration then ends with nothing to tell.
class CreditRegistration {
  public:
    CreditRegistration() = default;
    CreditRegistration(std::weak_ptr<CreditObservers> list, uint64_t id)
        : _list(std::move(list)), _id(id) {}
    CreditRegistration(CreditRegistration&& other) noexcept
        : _list(std::move(other._list)), _id(std::exchange(other._id, 0)) {}
    CreditRegistration& operator=(CreditRegistration&& other) noexcept;
    CreditRegistration(const CreditRegistration&) = delete;
    CreditRegistration& operator=(const CreditRegistration&) = delete;
    ~CreditRegistration() { End(); }

    void End();
    bool IsActive() const { return _id != 0 && !_list.expired(); }

  private:
    std::weak_ptr<CreditObservers> _list;
    uint64_t _id = 0;
};

}  // namespace kestrune
