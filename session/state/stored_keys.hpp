#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/secure_prefs.hpp"
#include "session/state/stored_value.hpp"

namespace kestrune {

// Every key the game keeps in SecurePrefs, with its form and its default. Code reads and writes
// stored values through these keys and the Read / Write overloads below, never through bare
// names, so a key's form and default live in one place.

struct TextKey {
    std::string name;
    std::string fallback;
};
struct Int32Key {
    std::string name;
    int32_t fallback = 0;
};
struct Int64Key {
    std::string name;
    int64_t fallback = 0;
};
struct BoolKey {  // "True" / "False"
    std::string name;
    bool fallback = false;
};
struct MomentKey {  // a UTC date-time text
    std::string name;
    Moment fallback;
};
struct OptionalMomentKey {  // a UTC date-time text, or the empty text while never set
    std::string name;
};

Int64Key CreditKey();                  // "Credit", default CREDITS
Int64Key VIPKey();                     // "VIP", default 0
BoolKey IsSoundKey();                  // "isSound", default true
BoolKey IsBGMKey();                    // "isBGM", default true
BoolKey IsRemindersKey();              // "isReminders", default true: the player's reminders
Int32Key SoundVolumeKey();             // "SoundVolume": effects' volume in percent, default 100
Int32Key MusicVolumeKey();             // "MusicVolume": the music's volume in percent, default 100
BoolKey IsReviewKey();                 // "isReview" + version, default false
MomentKey HourlyKey(Moment now);       // "hourly", default now + 10 minutes
MomentKey DailyKey(Moment now);        // "daily", default today 00:00 UTC
Int32Key DayKey();                     // "Day": daily streak
Int32Key BetIndexKey();                // "BetIndex"
Int32Key SpinCountKey();               // "SpinCount": every spin ever
Int32Key SpinCountKey(int32_t theme);  // "SpinCount4": spins on one theme
Int64Key WinAllKey();                  // "WinAll": credits ever won
Int32Key ThemeIndexKey();              // "ThemeIndex": lobby page shown first
// "Reel13_2": the resting reel positions of machine 1 (counted from 0) of theme 13, as the
// engine writes and reads them; the default is the theme's own.
TextKey ReelKey(int32_t theme, int32_t machine, std::string_view fallback);
Int32Key OpenCountKey();        // "OpenCount": starts of the app
TextKey PricesKey();            // "Prices": six price texts joined by bars
OptionalMomentKey BannerKey();  // "banner": last cross-promotion shown
// "RecordReplaced": the record file's figures that the last save replaced, "credit|vip", written
// with the store's copy before the file is; a file still holding them was cut off in that save.
TextKey RecordReplacedKey();
// "PendingSpin": the spin whose stake is taken and whose result is not yet paid (what paying
// it writes), saved with the stake; empty when none.
TextKey PendingSpinKey();

// Reads give the key's default when the value is absent or cannot be read back; a text that
// does not parse leaves a debug line.
std::string Read(SecurePrefs& prefs, const TextKey& key);
int32_t Read(SecurePrefs& prefs, const Int32Key& key);
int64_t Read(SecurePrefs& prefs, const Int64Key& key);
bool Read(SecurePrefs& prefs, const BoolKey& key);
Moment Read(SecurePrefs& prefs, const MomentKey& key);
std::optional<Moment> Read(SecurePrefs& prefs, const OptionalMomentKey& key);

bool Write(SecurePrefs& prefs, const TextKey& key, std::string_view value);
bool Write(SecurePrefs& prefs, const Int32Key& key, int32_t value);
bool Write(SecurePrefs& prefs, const Int64Key& key, int64_t value);
bool Write(SecurePrefs& prefs, const BoolKey& key, bool value);
bool Write(SecurePrefs& prefs, const MomentKey& key, Moment value);
bool Write(SecurePrefs& prefs, const OptionalMomentKey& key, Moment value);

// The list of every key name the game can write, for inspection: the fixed keys and the
// per-theme keys of themes 1 to STORED_THEME_COUNT (machines 0 to STORED_MACHINE_COUNT - 1).
inline constexpr int32_t STORED_THEME_COUNT = 14;
inline constexpr int32_t STORED_MACHINE_COUNT = 4;
enum class StoredForm { Text, Int32, Int64, Boolean, DateTime };
struct StoredKeyEntry {
    std::string name;
    StoredForm form;
};
std::vector<StoredKeyEntry> ListStoredKeys();

}  // namespace kestrune
