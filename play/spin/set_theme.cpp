// Opening a machine: its tables and each reel set's last stops, then its game screen.
#include "engine/load_theme.hpp"
#include "engine/theme_sprites.hpp"
#include "platform/app/app.hpp"
#include "platform/resources/resources.hpp"
#include "play/spin/spin_cycle.hpp"
#include "session/game.hpp"

namespace kestrune {

void Game::SetTheme(Theme theme) {
    LoadTheme(static_cast<int32_t>(theme), tables, spin, StoredStopsReader());
    _spin_cycle->status_reel = {};
    _spin_cycle->status_machine = {};
    // A damaged stored bet is put back on the ladder before the screen shows it.
    _spin_cycle->CurrentBet();
    // The machine's art stays cached while it is one of the last few opened.
    if (Resources* resources = GetApp().GetResources())
        resources->UseFolder(ThemeFolder(ThemeName(theme)));
    InitGameView(theme);
    // Only now: while the screen is built the previous machine is still the one loaded.
    tables._theme = theme;
}

}  // namespace kestrune
