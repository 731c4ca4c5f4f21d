#include "session/state/player_wallet.hpp"

#include <algorithm>
#include <limits>

#include "platform/storage/durable_file.hpp"
#include "platform/system/decimal_number.hpp"
#include "session/economy/economy_rules.hpp"
#include "session/state/stored_keys.hpp"

namespace kestrune {

namespace {

// A record file edited to hold a figure near the limit must not turn a win into a debt.
int64_t AddClamped(int64_t total, int64_t change) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(total, change, &sum)) return sum;
    return change > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

CreditingRule GetCreditingRule(CreditEvent event) {
    using enum CounterUpdate;
    switch (event) {
        case CreditEvent::SpinStarted:
            return {.is_saved = false, .refresh = {Set, Set, Set, Set}};
        case CreditEvent::SpinResult:
            return {.refresh = {Set, Count, Set, Set}};
        case CreditEvent::HourlyBonus:
        case CreditEvent::RewardedVideo:
            return {.refresh = {Count, Count, Count, Count}};
        case CreditEvent::DailyBonus:
            return {.refresh = {Set, Set, Set, Set}};
        case CreditEvent::PackBought:
            return {.refresh = {Set, Set, Set, Skip}};
    }
    return {};
}

CounterUpdate CounterRefresh::For(CreditScreen screen) const {
    switch (screen) {
        case CreditScreen::Lobby:
            return main;
        case CreditScreen::Game:
            return game;
        case CreditScreen::Free:
            return free;
        case CreditScreen::Shop:
            return shop;
    }
    return CounterUpdate::Skip;
}

CashChoice ChooseCash(const RecordFileRead& file, int64_t store_credit, int64_t store_vip,
                      std::optional<PlayerData> replaced) {
    const PlayerData store{store_credit, store_vip};
    switch (file.status) {
        case RecordFileRead::Status::Good:
            if (replaced && file.data == *replaced && store != file.data) {
                return {.cash = store, .source = CashSource::StoreSaveCutOff};
            }
            return {.cash = {.credit = file.data.credit, .vip = std::max(file.data.vip, store_vip)},
                    .source = CashSource::RecordFile};
        case RecordFileRead::Status::Missing:
            return {.cash = store, .source = CashSource::StoreFileMissing};
        case RecordFileRead::Status::Unreadable:
            return {.cash = store, .source = CashSource::StoreFileUnreadable};
        case RecordFileRead::Status::Damaged:
            break;
    }
    return {.cash = store, .source = CashSource::StoreFileDamaged};
}

std::optional<PlayerData> ReadReplacedFigures(SecurePrefs& prefs) {
    const std::string text = Read(prefs, RecordReplacedKey());
    const auto bar = text.find('|');
    if (bar == std::string::npos || text.size() > 48) return std::nullopt;
    const auto credit = ParseDecimal<int64_t>(std::string_view(text).substr(0, bar));
    const auto vip = ParseDecimal<int64_t>(std::string_view(text).substr(bar + 1));
    if (!credit || !vip) return std::nullopt;
    return PlayerData{*credit, *vip};
}

CreditRegistration PlayerWallet::RegisterDisplay(CreditScreen screen, CreditObserver& display) {
    return {_displays, _displays->Add(screen, display)};
}

void PlayerWallet::ShowOnDisplays(const CounterRefresh& refresh, int64_t credit) {
    _displays->Show([&refresh](CreditScreen screen) { return refresh.For(screen); }, credit);
}

PlayerWallet::PlayerWallet(SecurePrefs& prefs, std::filesystem::path data_folder, LogSink log)
    : _prefs(prefs), _data_folder(std::move(data_folder)), _log(std::move(log)) {}

void PlayerWallet::LoadCash() {
    const auto path = RecordPath();
    RemoveUnfinishedWrites(path);
    const auto file = ReadRecordFile(path);
    const int64_t store_credit = Read(_prefs, CreditKey());
    const int64_t store_vip = Read(_prefs, VIPKey());
    const auto choice = ChooseCash(file, store_credit, store_vip, ReadReplacedFigures(_prefs));
    _credit = choice.cash.credit;
    _vip = choice.cash.vip;
    _rank = GetVIPRank(_vip);
    _load_source = choice.source;
    if (file.status == RecordFileRead::Status::Good) _file_figures = file.data;
    const auto figures = [](int64_t credit, int64_t vip) {
        return std::to_string(credit) + " credits and " + std::to_string(vip) + " VIP points";
    };
    switch (choice.source) {
        case CashSource::RecordFile:
            // Another writer (a restored copy, the support tool) or a store that lost its last
            // commits: the file's credits are kept, as always.
            if (file.data.credit != store_credit && _prefs.Find(CreditKey().name) && _log) {
                _log("the record file holds " + figures(file.data.credit, file.data.vip) +
                     ", the store " + figures(store_credit, store_vip) +
                     "; the record file's credits are kept");
            }
            return;
        case CashSource::StoreFileUnreadable:
            // Not damaged: it may hold the player's latest credits, so it is neither set aside
            // nor replaced. The store's mirror keys are at most one save behind it.
            _is_file_kept = true;
            if (_log) {
                _log("record file cannot be read (" + file.reason + "); playing on from the " +
                     "store's " + figures(_credit, _vip) + ", the file is left as it is");
            }
            return;
        case CashSource::StoreFileDamaged: {
            const auto moved = SetAside(path, "damaged");
            if (_log) {
                _log((moved ? "damaged record file set aside as " + moved->string()
                            : std::string("damaged record file could not be set aside")) +
                     "; the store's " + figures(_credit, _vip) + " are kept");
            }
            break;
        }
        case CashSource::StoreSaveCutOff:
            if (_log) {
                _log("the last save was cut off before the record file was replaced; the " +
                     std::string("store's ") + figures(_credit, _vip) + " are kept");
            }
            break;
        case CashSource::StoreFileMissing:
            break;
    }
    SaveCash();
}

void PlayerWallet::SaveCash() {
    const PlayerData figures{.credit = _credit, .vip = _vip};
    SecurePrefs::Batch batch(_prefs);
    Write(_prefs, CreditKey(), _credit);
    Write(_prefs, VIPKey(), _vip);
    if (_is_file_kept) return;
    // The store first, noting what the file holds: a save cut off before the file is replaced
    // then loads as the store's new figures (ChooseCash), and the counters saved in the same
    // commit agree with them.
    Write(_prefs, RecordReplacedKey(),
          _file_figures
              ? std::to_string(_file_figures->credit) + "|" + std::to_string(_file_figures->vip)
              : std::string());
    _prefs.AfterCommit(
        [this, figures](bool is_store_saved) { WriteFileAfterStore(figures, is_store_saved); });
}

void PlayerWallet::WriteFileAfterStore(const PlayerData& figures, bool is_store_saved) {
    // A store that cannot be opened keeps nothing: the file alone carries the figures. One that
    // is open but did not take this save keeps the old figures, and so does the file.
    if (!is_store_saved && _prefs.IsOpen()) {
        _is_file_behind = true;
        return;
    }
    if (const Result<> written = WriteRecordFile(RecordPath(), figures); !written) {
        // Once until a save works again: a full disk fails every save.
        if (_log && !_is_file_failing) {
            _log("record file not saved: " + written.error() +
                 "; the store keeps the figures, and the " +
                 "file is written again with the next save that works");
        }
        _is_file_failing = true;
        _is_file_behind = true;
        return;
    }
    if (_log && _is_file_failing) _log("the record file is saved again");
    _is_file_failing = false;
    _file_figures = figures;
    _is_file_behind = false;
}

bool PlayerWallet::RetrySave() {
    if (IsSaved()) return true;
    SaveCash();
    return IsSaved();
}

bool PlayerWallet::ChangeCredit(CreditEvent event, int64_t credit_change, int64_t vip_change) {
    const auto rule = GetCreditingRule(event);
    const int32_t old_rank = _rank;
    _credit = AddClamped(_credit, credit_change);
    if (vip_change != 0) {
        _vip = AddClamped(_vip, vip_change);
        _rank = GetVIPRank(_vip);
    }
    if (rule.is_saved) SaveCash();
    if (_counter_hook) {
        auto refresh = rule.refresh;
        refresh.credit = _credit;
        _counter_hook(refresh);
    }
    return _rank != old_rank;
}

}  // namespace kestrune
