/*
 * Drives a counter from two values, the target and the number on screen. The setters move the
 * target, FixedUpdate brings the shown value up to it in steps from CountStep, and Show writes it
 * to the label. A completion is taken out of its member before it runs, so it can safely set a new
 * one.
 */
#include "play/widgets/number.hpp"

#include <utility>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/ui/label.hpp"
#include "play/widgets/number_format.hpp"

namespace kestrune {

Number::Number(Element& element) : Component(element) {
    if (auto* label = element.GetComponent<Label>()) _text = label;
}

void Number::Show() {
    if (!_text) _text = GetElement().GetComponent<Label>();  // a label added after the counter
    if (Label* label = _text.Get()) label->text = FormatNumber(_current);
}

Number& Number::SetNumber(std::int64_t number) {
    _number = number;
    _current = number;
    Show();
    return *this;
}

void Number::SetNumberWithAnimation(std::int64_t number, std::function<void()> callback) {
    _callback = std::move(callback);
    _number = number;
    if (_number < _current) {
        _current = _number;
        Show();
    }
}

Number& Number::SetAudio(std::function<void()> audio) {
    _audio = std::move(audio);
    return *this;
}

void Number::RunPendingCompletion() {
    if (!HasPendingCompletion()) return;
    // Takes only the completion; unless it sets a new target, the count itself goes on without it.
    auto callback = std::exchange(_callback, nullptr);
    callback();
}

void Number::FixedUpdate(float) {
    // The timer also runs between counts, so the first tick of a new count comes 1 to 15 steps
    // after it starts.
    timer = (timer + 1) % STEPS_PER_TICK;
    if (timer != 0 || _current >= _number) return;
    _current += CountStep(_number - _current);
    Show();
    if (_audio) _audio();
    if (_current >= _number && _callback) {
        // Taken before the call: the completion may start the next count.
        auto callback = std::exchange(_callback, nullptr);
        callback();
    }
}

}  // namespace kestrune
