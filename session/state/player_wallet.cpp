#include "session/state/player_wallet.hpp"

#include <algorithm>
#include <limits>

#include "platform/storage/durable_file.hpp"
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

CashChoice ChooseCash(const RecordFileRead& file, int64_t store_credit, int64_t store_vip) {
    switch (file.status) {
        case RecordFileRead::Status::Good:
            return {.cash = {.credit = file.data.credit, .vip = std::max(file.data.vip, store_vip)},
                    .source = CashSource::RecordFile};
        case RecordFileRead::Status::Missing:
            return {.cash = {store_credit, store_vip}, .source = CashSource::StoreFileMissing};
        case RecordFileRead::Status::Unreadable:
            return {.cash = {store_credit, store_vip}, .source = CashSource::StoreFileUnreadable};
        case RecordFileRead::Status::Damaged:
            break;
    }
    return {.cash = {store_credit, store_vip}, .source = CashSource::StoreFileDamaged};
}

PlayerWallet::PlayerWallet(SecurePrefs& prefs, std::filesystem::path data_folder, LogSink log)
    : _prefs(prefs), _data_folder(std::move(data_folder)), _log(std::move(log)) {}

void PlayerWallet::LoadCash() {
    const auto path = RecordPath();
    RemoveUnfinishedWrites(path);
    const auto file = ReadRecordFile(path);
    const auto choice = ChooseCash(file, Read(_prefs, CreditKey()), Read(_prefs, VIPKey()));
    _credit = choice.cash.credit;
    _vip = choice.cash.vip;
    _rank = GetVIPRank(_vip);
    _load_source = choice.source;
    if (choice.source == CashSource::RecordFile) return;
    if (choice.source == CashSource::StoreFileUnreadable) {
        // Not damaged: it may hold the player's latest credits, so it is neither set aside nor
        // replaced. The store's mirror keys are at most one save behind it.
        _is_file_kept = true;
        if (_log) {
            _log("record file cannot be read (" + file.reason +
                 "); playing on from the store's figures, the file is left as it is");
        }
        return;
    }
    if (choice.source == CashSource::StoreFileDamaged) {
        const auto moved = SetAside(path, "damaged");
        if (_log) {
            _log(moved ? "damaged record file set aside as " + moved->string()
                       : "damaged record file could not be set aside; replacing it");
        }
    }
    SaveCash();
}

void PlayerWallet::SaveCash() {
    // The record file first: the load takes the credits from it and the larger VIP total of it
    // and the store, so a save cut off after the file and before the store still loads as the
    // new figures. The other way round, a cut-off save would load the old credits with the new
    // VIP points; so would a store written after the file failed, which is why it is not.
    if (!_is_file_kept) {
        const auto error = WriteRecordFile(RecordPath(), {.credit = _credit, .vip = _vip});
        if (!error.empty()) {
            if (_log) _log("record file not saved, nor the store's copy: " + error);
            return;
        }
    }
    SecurePrefs::Batch batch(_prefs);
    Write(_prefs, CreditKey(), _credit);
    Write(_prefs, VIPKey(), _vip);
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
