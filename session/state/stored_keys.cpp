/*
 * Gives each stored value its name and default, and moves values between their C++ types and the
 * text, 32-bit and 64-bit forms of SecurePrefs. A key function builds a fresh key, and the key's
 * type picks the Read or Write overload, so a caller cannot mix up the form. Booleans and
 * date-times pass through text: Read parses what the store returns and falls back to the key's
 * default, or to nothing for an optional moment. No state is held here. ListStoredKeys takes its
 * names from the same key functions, so a renamed key stays listed.
 */
#include "session/state/stored_keys.hpp"

#include "engine/stored_stops.hpp"
#include "platform/ads/consent_choice_key.hpp"
#include "session/economy/economy_tables.hpp"
#include "session/economy/prices.hpp"

namespace kestrune {

namespace {

// Only the first 64 characters are logged, so a long damaged value cannot flood the log.
void LogUnreadable(SecurePrefs& prefs, const std::string& name, std::string_view text) {
    prefs.Log("stored \"" + name + "\" reads \"" + std::string(text.substr(0, 64)) +
              "\", which does not parse; using its default");
}

}  // namespace

Int64Key CreditKey() {
    return {"Credit", CREDITS};
}
Int64Key VIPKey() {
    return {"VIP", 0};
}
BoolKey IsSoundKey() {
    return {"isSound", true};
}
BoolKey IsBGMKey() {
    return {"isBGM", true};
}
BoolKey IsRemindersKey() {
    return {"isReminders", true};
}
Int32Key SoundVolumeKey() {
    return {"SoundVolume", 100};
}
Int32Key MusicVolumeKey() {
    return {"MusicVolume", 100};
}
// The version is part of the name, so another version starts again from false, and ListStoredKeys
// names only the running version's entry.
BoolKey IsReviewKey() {
    return {"isReview" + std::string(PROJECT_VERSION), false};
}
// The default moves with `now`: while nothing is stored, a read at 12:00 gives 12:10 and one at
// 12:05 gives 12:15. A caller that needs a fixed moment has to write it.
MomentKey HourlyKey(Moment now) {
    return {"hourly", now + std::chrono::minutes(10)};
}
// Rounds down to the day: 19:04:05 becomes 00:00:00 of the same UTC date.
MomentKey DailyKey(Moment now) {
    return {"daily", std::chrono::floor<std::chrono::days>(now)};
}
Int32Key DayKey() {
    return {"Day", 0};
}
Int32Key BetIndexKey() {
    return {"BetIndex", 0};
}
Int32Key SpinCountKey() {
    return {"SpinCount", 0};
}
// The number is not checked: theme 0 would give "SpinCount0", which ListStoredKeys does not list.
Int32Key SpinCountKey(int32_t theme) {
    return {"SpinCount" + std::to_string(theme), 0};
}
Int64Key WinAllKey() {
    return {"WinAll", 0};
}
Int32Key ThemeIndexKey() {
    return {"ThemeIndex", 0};
}
// `fallback` matters only to a read; writers and ListStoredKeys pass an empty one.
TextKey ReelKey(int32_t theme, int32_t machine, std::string_view fallback) {
    return {StoredStopsKey(theme, machine), std::string(fallback)};
}
Int32Key OpenCountKey() {
    return {"OpenCount", 0};
}
// The default has the same text form as a stored value, so a reader parses both the same way.
TextKey PricesKey() {
    return {"Prices", PricesToStored(DefaultPrices())};
}
OptionalMomentKey BannerKey() {
    return {"banner"};
}
TextKey RecordReplacedKey() {
    return {"RecordReplaced", ""};
}
TextKey PendingSpinKey() {
    return {"PendingSpin", ""};
}

std::string Read(SecurePrefs& prefs, const TextKey& key) {
    return prefs.GetString(key.name, key.fallback);
}

int32_t Read(SecurePrefs& prefs, const Int32Key& key) {
    return prefs.GetInt(key.name, key.fallback);
}

int64_t Read(SecurePrefs& prefs, const Int64Key& key) {
    return prefs.GetLong(key.name, key.fallback);
}

// The default goes in as text, so an absent value parses like a stored one and leaves no log line.
bool Read(SecurePrefs& prefs, const BoolKey& key) {
    const auto text = prefs.GetString(key.name, FormatBool(key.fallback));
    const auto value = ParseBool(text);
    if (!value) LogUnreadable(prefs, key.name, text);
    return value.value_or(key.fallback);
}

Moment Read(SecurePrefs& prefs, const MomentKey& key) {
    const auto text = prefs.GetString(key.name, "");
    // Empty text counts as never set, so it gives the default without a log line.
    if (text.empty()) return key.fallback;
    const auto value = ParseMoment(text);
    if (!value) LogUnreadable(prefs, key.name, text);
    return value.value_or(key.fallback);
}

std::optional<Moment> Read(SecurePrefs& prefs, const OptionalMomentKey& key) {
    const auto text = prefs.GetString(key.name, "");
    if (text.empty()) return std::nullopt;
    const auto value = ParseMoment(text);
    if (!value) LogUnreadable(prefs, key.name, text);
    // Empty when the text did not parse, so the caller sees the same as for a moment never set;
    // only the log tells them apart.
    return value;
}

bool Write(SecurePrefs& prefs, const TextKey& key, std::string_view value) {
    return prefs.SetString(key.name, value);
}
bool Write(SecurePrefs& prefs, const Int32Key& key, int32_t value) {
    return prefs.SetInt(key.name, value);
}
bool Write(SecurePrefs& prefs, const Int64Key& key, int64_t value) {
    return prefs.SetLong(key.name, value);
}
bool Write(SecurePrefs& prefs, const BoolKey& key, bool value) {
    return prefs.SetString(key.name, FormatBool(value));
}
bool Write(SecurePrefs& prefs, const MomentKey& key, Moment value) {
    return prefs.SetString(key.name, FormatMoment(value));
}
bool Write(SecurePrefs& prefs, const OptionalMomentKey& key, Moment value) {
    return prefs.SetString(key.name, FormatMoment(value));
}
std::vector<StoredKeyEntry> ListStoredKeys() {
    // Feeds only the defaults, which are dropped here, so its value does not matter.
    const Moment any{};
    // A new fixed key has to be added here by hand, with the form its key type is stored in.
    std::vector<StoredKeyEntry> entries = {
        {CreditKey().name, StoredForm::Int64},
        {VIPKey().name, StoredForm::Int64},
        {IsSoundKey().name, StoredForm::Boolean},
        {IsBGMKey().name, StoredForm::Boolean},
        {IsRemindersKey().name, StoredForm::Boolean},
        {SoundVolumeKey().name, StoredForm::Int32},
        {MusicVolumeKey().name, StoredForm::Int32},
        {IsReviewKey().name, StoredForm::Boolean},
        {HourlyKey(any).name, StoredForm::DateTime},
        {DailyKey(any).name, StoredForm::DateTime},
        {DayKey().name, StoredForm::Int32},
        {BetIndexKey().name, StoredForm::Int32},
        {SpinCountKey().name, StoredForm::Int32},
        {WinAllKey().name, StoredForm::Int64},
        {ThemeIndexKey().name, StoredForm::Int32},
        {OpenCountKey().name, StoredForm::Int32},
        {PricesKey().name, StoredForm::Text},
        {BannerKey().name, StoredForm::DateTime},
        {std::string(CONSENT_CHOICE_KEY), StoredForm::Text},
        {RecordReplacedKey().name, StoredForm::Text},
        {PendingSpinKey().name, StoredForm::Text},
    };
    // Themes count from 1 and machines from 0. With 14 themes of one spin count and four reel
    // texts each, this adds 70 entries to the 21 above.
    for (int32_t theme = 1; theme <= STORED_THEME_COUNT; ++theme) {
        entries.push_back({SpinCountKey(theme).name, StoredForm::Int32});
        for (int32_t machine = 0; machine < STORED_MACHINE_COUNT; ++machine) {
            entries.push_back({ReelKey(theme, machine, "").name, StoredForm::Text});
        }
    }
    return entries;
}

}  // namespace kestrune
