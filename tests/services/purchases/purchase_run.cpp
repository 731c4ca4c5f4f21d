#include "tests/services/purchases/purchase_run.hpp"

#include <cstdlib>

#include "platform/core/element.hpp"
#include "platform/core/stage.hpp"
#include "platform/input/button.hpp"
#include "platform/ui/label.hpp"
#include "services/purchases/iap_manager.hpp"
#include "session/economy/store_catalogue.hpp"
#include "session/lobby/lobby_keys.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune::testing {
namespace {

void CollectTexts(const Element& element, std::vector<std::string>& texts) {
    if (const Label* label = element.GetComponent<Label>()) texts.push_back(label->text);
    for (const auto& child : element.Children())
        CollectTexts(*child, texts);
}

}  // namespace

PurchaseRun::PurchaseRun(const std::filesystem::path& folder, WallClock& clock,
                         PurchaseRunOptions options)
    : _prefs(std::make_unique<SecurePrefs>(folder, LogSink{})), _random(Xoshiro256(11)) {
    if (options.credit) Write(*_prefs, CreditKey(), *options.credit);
    if (options.vip) Write(*_prefs, VIPKey(), *options.vip);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    _app = std::make_unique<HeadlessApp>(options.app);
    App& app = _app->GetApp();
    _purchasing = std::make_unique<DesktopPurchasing>(
        app, folder, options.store, options.catalogue.value_or(SandboxCatalogue()), LogSink{});
    _game = &app.GetStage().Root().AddComponent<Game>(GameContext{
        .app = app,
        .prefs = *_prefs,
        .data_folder = folder,
        .random = _random,
        .clock = clock,
        .purchasing = _purchasing->Context(),
    });
    app.on_key = [this](SDL_Keycode key) { HandleLobbyKey(*_game, key); };
    _app->Frames(1);
}

PurchaseRun::~PurchaseRun() {
    _app.reset();  // the controller and the sheet go with the stage, before the store
    _purchasing.reset();
}

bool PurchaseRun::UntilReady() {
    for (int frame = 0; frame < 60; ++frame) {
        if (_game->_iapManager != nullptr && _game->_iapManager->IsInitialized()) break;
        _app->Frames(1);
    }
    _app->Frames(2);  // what the store kept is handed over right after
    return _game->_iapManager != nullptr && _game->_iapManager->IsInitialized();
}

std::vector<std::string> PurchaseRun::ShopTitles() const {
    std::vector<std::string> titles;
    const Element* shop = _game->shopView;
    for (std::size_t i = 0; shop != nullptr && i < shop->ChildCount(); ++i) {
        titles.push_back(TextOf(&shop->Child(i), "Title"));
    }
    return titles;
}

Element* PurchaseRun::ShopPopup(std::string_view title) const {
    const Element* shop = _game->shopView;
    for (std::size_t i = shop != nullptr ? shop->ChildCount() : 0; i > 0; --i) {
        Element& popup = shop->Child(i - 1);
        if (TextOf(&popup, "Title") == title) return &popup;
    }
    return nullptr;
}

bool PurchaseRun::Press(std::string_view title, std::string_view caption_name) {
    Element* popup = ShopPopup(title);
    Element* caption = popup != nullptr ? popup->Find(caption_name) : nullptr;
    if (caption == nullptr || caption->Parent() == nullptr) return false;
    _app->Tap(caption->Parent()->World().position);
    return true;
}

std::vector<std::string> PurchaseRun::Unbuilt() const {
    return {_game->unbuilt_calls.begin(), _game->unbuilt_calls.end()};
}

std::vector<std::string> TextsUnder(const Element* element) {
    std::vector<std::string> texts;
    if (element != nullptr) CollectTexts(*element, texts);
    return texts;
}

std::string TextOf(const Element* element, std::string_view name) {
    const Element* found = element != nullptr ? element->Find(name) : nullptr;
    const Label* label = found != nullptr ? found->GetComponent<Label>() : nullptr;
    return label != nullptr ? label->text : "(none)";
}

}  // namespace kestrune::testing
