/*
 * Keeps what a cell shows and pulses it on request. RunEffect prepares a lit copy over the cell,
 * Update swells the cell and fades the copy with one shared wave, and StopEffect hides the copy
 * and restores the scale.
 */
#include "play/reel/item.hpp"

#include <utility>

#include "engine/theme_sprites.hpp"
#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "play/reel/cell_image.hpp"
#include "play/widgets/triangle_wave.hpp"

namespace kestrune {

void Item::SetItem(std::string theme, std::int32_t index, std::int32_t type, bool bonus) {
    _theme = std::move(theme);
    _index = index;
    _type = type;
    isBonus = bonus;
}

std::string Item::LitSpritePath() const {
    return isBonus ? LitWheelValueSprite(_theme, _type) : LitSymbolSprite(_theme, _type);
}

void Item::RunEffect(std::int32_t times) {
    // Ending a running pulse first restores the resting scale, which is read into scale_base
    // below. Otherwise a restart in mid-pulse would take the swollen scale as the base.
    StopEffect();
    _times = times;
    // The lit copy is made at the cell's first pulse and shown again at the next ones, so a
    // win presentation that pulses the same symbols over and over makes nothing new.
    Graphic* cover = _cover.Get();
    if (cover == nullptr) {
        Element& element = GetElement().AddChild({.name = "Effect"});
        cover = &AttachCellImage(element, LitSpritePath());
        _cover = cover;
    } else {
        cover->GetElement().SetActive(true);
    }
    cover->color = {1, 1, 1, 0};
    coverImage = cover;
    scale_base = GetElement().scale.x;
    timerEffect = 0;
    isRunningEffect = true;
}

void Item::StopEffect() {
    if (!isRunningEffect) return;
    if (Graphic* cover = coverImage.Get()) cover->GetElement().SetActive(false);
    coverImage.Reset();
    if (scale_base > 0) GetElement().scale = {scale_base, scale_base};
    timerEffect = 0;
    isRunningEffect = false;
}

void Item::Update(float dt) {
    if (!isRunningEffect) return;
    // A count of 0 or less pulses until StopEffect is called.
    if (_times > 0 && timerEffect > _period * static_cast<float>(_times)) {
        StopEffect();
        return;
    }
    timerEffect += dt;
    const float wave = TriangleWave(timerEffect / (_period * 0.5f));
    // At a wave of 1, a cell of scale 1 is drawn at 1.05 and its lit copy at 0.7 opacity.
    const float scale = scale_base + 0.05f * wave;
    GetElement().scale = {scale, scale};
    if (Graphic* cover = coverImage.Get()) cover->color.a = 0.7f * wave;
}

}  // namespace kestrune
