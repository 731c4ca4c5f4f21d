/*
 * Builds the credit display from a spec and, when asked, settles one font size for both rows of
 * digits. AddCreditDisplay adds the plate first, because the two rows and the caption are its
 * children, and FitDigits runs last, because it measures the finished row of 8s and changes both
 * labels. The rows share font, box, anchor and position, which is what makes the live figure fall
 * on the unlit digits.
 */
#include "screens/credit_display.hpp"

#include <algorithm>

#include "platform/core/element.hpp"
#include "platform/ui/label.hpp"
#include "screens/element_placing.hpp"
#include "screens/screen_builder.hpp"

namespace kestrune {
namespace {

// Of the plate's height, what the seven-segment figures may fill.
constexpr float DIGITS_HEIGHT_SHARE = 0.7f;
constexpr int CAPTION_SIZE = 32;
constexpr Vec2 CAPTION_BOX{140, 60};
constexpr float CAPTION_RIGHT_EDGE = 90;  // from the plate's left edge

Element& AddPlate(const ScreenBuilder& builder, Element& parent, const CreditDisplaySpec& display) {
    // An empty on_click gives a plain picture. Both branches must pass the same name, sprite,
    // position and size, or the display would look different where it can be tapped.
    if (display.on_click) {
        return builder.Add(parent,
                           ButtonSpec{.name = display.plate_name,
                                      .sprite = "Images/number_bg",
                                      .position = display.position,
                                      .size = display.plate_size},
                           display.on_click);
    }
    return builder.Add(parent, ImageSpec{.name = display.plate_name,
                                         .sprite = "Images/number_bg",
                                         .position = display.position,
                                         .size = display.plate_size});
}

void FitDigits(Element& unlit, Element& live, const CreditDisplaySpec& display) {
    Label* eights = LabelOf(unlit);
    if (eights == nullptr) return;
    // The 8s are measured and not the live figure, whose text may still be short or empty and
    // would allow too large a size.
    int size = eights->LayOut().font_size;
    // A height of 0 stands for the sprite's native size, so it sets no limit here. A plate 64 high
    // allows 64 * 0.7 = 44.8, cut to 44, so digits laid out at 45 go down to 44.
    if (display.plate_size.y > 0) {
        size = std::min(size, static_cast<int>(display.plate_size.y * DIGITS_HEIGHT_SHARE));
    }
    if (size <= 0) return;
    for (Element* digits : {&unlit, &live}) {
        Label* label = LabelOf(*digits);
        if (label == nullptr) continue;
        label->font_size = std::min(label->font_size, size);
        // Pinned, so that set at the screen's pixel size both keep the one size.
        label->best_fit_max = label->font_size;
        label->best_fit_min = label->font_size;
        // Moving the centre by half the growth holds the right edge still: with a slack of 20, a
        // box 300 wide becomes 320 and shifts 10 left.
        digits->size.x += display.slack;
        digits->position.x -= display.slack / 2;
    }
}

}  // namespace

CreditDisplay AddCreditDisplay(const ScreenBuilder& builder, Element& parent,
                               const CreditDisplaySpec& display) {
    Element& plate = AddPlate(builder, parent, display);
    // Right alignment matches digits from the last place: a live "1,250" lies on the closing
    // "8,888" of the row.
    Element& unlit = builder.Add(plate, LabelSpec{.name = display.unlit_name,
                                                  .font = NUMBER_FONT,
                                                  .text = std::string(CREDIT_EIGHTS),
                                                  .font_size = display.font_size,
                                                  .color = CREDIT_DIGITS_UNLIT,
                                                  .size = display.digits_size,
                                                  .anchor = TextAnchor::MiddleRight,
                                                  .position = display.digits_at});
    // The caption's offset is counted from the spec's plate_size, not from the built plate, so a
    // display with a caption needs its width given there.
    if (!display.caption.empty()) {
        builder.Add(plate,
                    LabelSpec{.font = COMMON_FONT,
                              .text = display.caption,
                              .font_size = CAPTION_SIZE,
                              .color = WHITE,
                              .size = CAPTION_BOX,
                              .anchor = TextAnchor::MiddleRight,
                              .position = {-display.plate_size.x / 2 + CAPTION_RIGHT_EDGE, 0}});
    }
    Element& live =
        builder.Add(plate, LabelSpec{.name = display.live_name,
                                     .font = NUMBER_FONT,
                                     .text = display.text,
                                     .font_size = display.font_size,
                                     .color = CREDIT_DIGITS_LIT,
                                     .size = display.digits_size,
                                     .anchor = TextAnchor::MiddleRight,
                                     .position = display.digits_at,
                                     .outline = LabelOutline{CREDIT_DIGITS_OUTLINE, 1}});
    if (display.is_fitted) FitDigits(unlit, live, display);
    // These are plain references into the element tree, valid only while the plate and its
    // children live.
    return {.plate = plate, .unlit = unlit, .live = live};
}

}  // namespace kestrune
