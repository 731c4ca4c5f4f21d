// Any bytes as the game services' file, and as text typed into the sign-in dialog's name field:
// the parser never crashes, what it accepts keeps its bounds and is written back as it was read,
// and the field never holds more than a name may.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/game_services/player_name.hpp"
#include "platform/game_services/services_record.hpp"
#include "platform/text/text_field.hpp"
#include "platform/text/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrune;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = ParseGameServicesFile(text);
    if (record) {
        if (record->players.size() > MAX_SERVICE_PLAYERS) std::abort();
        for (const ServicePlayer& player : record->players) {
            if (!IsValidPlayerName(player.name)) std::abort();
            if (player.scores.size() > MAX_SCORES_PER_PLAYER) std::abort();
            for (const PlayerScore& score : player.scores) {
                if (score.value < 0) std::abort();
            }
        }
        if (record->is_signed_in && record->Find(record->player) == nullptr) std::abort();
        const auto reread = ParseGameServicesFile(FormatGameServicesFile(*record));
        if (!reread || !(*reread == *record)) std::abort();
    } else if (record.error().empty()) {
        std::abort();
    }

    // Typed over a suggestion made of the same bytes, then typed again.
    TextField typed = TextField::Suggesting(text, MAX_PLAYER_NAME_CHARACTERS);
    typed.Type(text);
    typed.Type(text);
    const std::string field = typed.Text();
    if (DecodeUtf8(field).size() > MAX_PLAYER_NAME_CHARACTERS) std::abort();
    if (EncodeUtf8(DecodeUtf8(field)) != field) std::abort();
    const std::string kept = TrimPlayerName(field);
    if (!kept.empty() && !IsValidPlayerName(kept)) std::abort();
    typed.Backspace();
    if (typed.Text().size() > field.size()) std::abort();
    return 0;
}
