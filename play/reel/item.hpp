#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/graphic.hpp"
#include "platform/core/ref.hpp"

namespace kestrune {

// The symbol cell of a reel or of the bonus wheel. It remembers which symbol it shows and runs
// the pulse highlight: the cell swells by 5 % while a lit copy of its picture fades in to 70 %
// and out again, once per `_period`. The pulse advances by the frame time.
class Item : public Component {
  public:
    using Component::Component;
    std::string_view Kind() const override { return "Item"; }

    void SetItem(std::string theme, std::int32_t index, std::int32_t type, bool bonus);
    std::int32_t GetIndex() const { return _index; }
    std::int32_t GetType() const { return _type; }
    const std::string& GetTheme() const { return _theme; }

    // `times` pulses; 0 pulses until StopEffect. A running pulse is stopped first.
    void RunEffect(std::int32_t times);
    // Ends the pulse: the lit copy is hidden and the cell takes its resting scale back.
    void StopEffect();

    void Update(float dt) override;

    // The lit picture of this cell's symbol.
    std::string LitSpritePath() const;

    float timerEffect = 0;
    float scale_base = 1;
    bool isRunningEffect = false;
    bool isBonus = false;
    Ref<Graphic> coverImage;  // the lit copy while a pulse runs, else absent

  private:
    Ref<Graphic> _cover;  // the lit copy, hidden between pulses
    std::string _theme;
    std::int32_t _index = 0;
    std::int32_t _type = 0;
    std::int32_t _times = 0;
    float _period = 0.5f;
};

}  // namespace kestrune
