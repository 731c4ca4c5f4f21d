// Who has the keyboard: the newest holder, and the one before it once it lets go.
#include "platform/input/key_focus.hpp"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrune {
namespace {

using ::testing::ElementsAre;

// Holders made by one Log append to the same lines, so the order of the entries shows who was
// called and when. The handlers capture this, so the Log must stay in place as long as a holder
// may still be called.
struct Log {
    std::vector<std::string> lines;
    KeyFocus::Holder Holder(const std::string& who, bool is_taking_text) {
        KeyFocus::Holder holder{
            .on_key =
                [this, who](FocusKey key) {
                    lines.push_back(who + " key " + std::to_string(static_cast<int>(key)));
                },
            .on_text = nullptr};
        // Without a field on_text stays null, and the test below expects Text to answer false and
        // log nothing for such a holder.
        if (is_taking_text) {
            holder.on_text = [this, who](std::string_view text) {
                lines.push_back(who + " text " + std::string(text));
            };
        }
        return holder;
    }
};

TEST(KeyFocus, TheNewestHolderGetsEverythingAndTheOneBeforeItGetsItBack) {
    KeyFocus focus;
    Log log;
    std::vector<bool> wanted;
    focus.on_text_wanted = [&](bool is_wanted) { wanted.push_back(is_wanted); };
    EXPECT_FALSE(focus.Key(FocusKey::Cancel)) << "nobody holds the keyboard";

    const auto screen = focus.Take(log.Holder("screen", false));
    EXPECT_FALSE(focus.Text("a")) << "a screen without a field takes no text";
    const auto dialog = focus.Take(log.Holder("dialog", true));
    EXPECT_TRUE(focus.Text("Ada"));
    EXPECT_TRUE(focus.Key(FocusKey::Backspace));
    focus.Release(dialog);
    EXPECT_TRUE(focus.Key(FocusKey::Cancel));
    focus.Release(dialog);  // twice: ignored
    EXPECT_TRUE(focus.IsHeld());
    focus.Release(screen);
    EXPECT_FALSE(focus.IsHeld());

    EXPECT_THAT(log.lines, ElementsAre("dialog text Ada", "dialog key 0", "screen key 2"));
    // Taking the screen adds no entry because it has no on_text. The dialog's Take adds true, its
    // Release adds false, and the second Release adds nothing.
    EXPECT_THAT(wanted, ElementsAre(true, false)) << "text is wanted only while the dialog holds";
}

TEST(KeyFocus, AHolderMayLetGoFromItsOwnHandler) {
    KeyFocus focus;
    int calls = 0;
    // Declared before Take because the handler captures it by reference: Take's result is stored
    // here before the first key arrives.
    KeyFocus::Token token = 0;
    token = focus.Take({.on_key =
                            [&](FocusKey) {
                                ++calls;
                                focus.Release(token);
                            },
                        .on_text = nullptr});
    // The key counts as handled although its holder is gone by the time the handler returns. The
    // second key finds no holder.
    EXPECT_TRUE(focus.Key(FocusKey::Accept));
    EXPECT_FALSE(focus.Key(FocusKey::Accept));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kestrune
