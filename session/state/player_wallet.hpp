#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/storage/secure_prefs.hpp"
#include "platform/system/logger.hpp"
#include "session/state/credit_observers.hpp"
#include "session/state/record_file.hpp"

namespace kestrune {

// Every way the player's credits change.
enum class CreditEvent {
    SpinStarted,    // minus the stake; saved by the spin with what it will pay (SaveSpinStake)
    SpinResult,     // plus the win, which may be 0
    HourlyBonus,    // plus HOURLY_BONUS
    DailyBonus,     // plus the daily amount and its VIP points
    RewardedVideo,  // plus AD_REWARD
    PackBought,     // plus the pack's credits and its VIP points
};

// How each screen's credit counter shows a change. A counter whose screen is not built is
// skipped by whoever applies this.
struct CounterRefresh {
    CounterUpdate main = CounterUpdate::Skip;  // lobby
    CounterUpdate game = CounterUpdate::Skip;  // game screen
    CounterUpdate free = CounterUpdate::Skip;  // free-credits screen
    CounterUpdate shop = CounterUpdate::Skip;  // shop
    int64_t credit = 0;                        // the new total

    CounterUpdate For(CreditScreen screen) const;

    friend bool operator==(const CounterRefresh&, const CounterRefresh&) = default;
};

struct CreditingRule {
    bool is_saved = true;
    CounterRefresh refresh;  // credit left 0: filled in with the new total
};
CreditingRule GetCreditingRule(CreditEvent event);

// Where LoadCash took the two numbers from. StoreSaveCutOff: the last save reached the store
// and was cut off before it replaced the record file, which still holds what it replaced.
enum class CashSource {
    RecordFile,
    StoreFileMissing,
    StoreFileDamaged,
    StoreFileUnreadable,
    StoreSaveCutOff
};

struct CashChoice {
    PlayerData cash;
    CashSource source = CashSource::RecordFile;
};

// The load rule on its own: credits follow a good file alone, VIP points take the larger of the
// file's and the store's; without a good file (missing, damaged or unreadable) both come from
// the store. A save writes the store's copy first, noting the figures the file held
// (`replaced`), then the file: a file that still holds exactly those figures while the store
// holds others was cut off in that save, and the store's figures are the player's.
CashChoice ChooseCash(const RecordFileRead& file, int64_t store_credit, int64_t store_vip,
                      std::optional<PlayerData> replaced = std::nullopt);

// The figures "RecordReplaced" holds, when it holds two numbers.
std::optional<PlayerData> ReadReplacedFigures(SecurePrefs& prefs);

// The player's credits, VIP points and VIP rank, with their load, save and the one crediting
// function every change goes through.
class PlayerWallet {
  public:
    using CounterHook = std::function<void(const CounterRefresh&)>;

    PlayerWallet(SecurePrefs& prefs, std::filesystem::path data_folder,
                 LogSink log = DebugLogSink());

    // Fills the numbers from "playerinfo.dat" and the store. A missing file is written anew; a
    // damaged one is set aside ("playerinfo.dat.damaged-<time>") and replaced. One that cannot
    // be read is left exactly as it is: the numbers come from the store, and from then on the
    // saves of this run write the store only, never that file.
    void LoadCash();
    // Writes the numbers to the store (with the figures the record file holds now), then, once
    // that has reached the disk, to the record file. Inside a SecurePrefs::Batch the file waits
    // for the batch's commit, so a spin's credits and counters land together. When the store's
    // copy could not be committed the file is left as it is too, so what loads stays whole; a
    // failure is logged, the numbers in memory stay as they are, and RetrySave tries again.
    void SaveCash();
    // Saves again when the last save did not wholly land (or the store keeps values in memory
    // only). Returns whether everything is saved now.
    bool RetrySave();
    // Whether the last save of the figures, and every stored value, reached the disk.
    bool IsSaved() const { return !_is_file_behind && !_prefs.HasUnsaved(); }

    // Changes the credits (and VIP points) for `event`, recomputes the rank, saves where the
    // event is saved, then hands the counter refresh to the hook. Returns whether the rank
    // changed, for the caller's rank-up announcement. Inside a SecurePrefs::Batch (a spin's
    // result with its counters) the save commits with the batch, and the record file is
    // replaced after it.
    bool ChangeCredit(CreditEvent event, int64_t credit_change, int64_t vip_change = 0);

    void SetCounterHook(CounterHook hook) { _counter_hook = std::move(hook); }

    // The credit displays on screen register here for as long as they are there (the
    // registration ends when it goes); each is shown every change as the crediting rule says
    // for its screen, by the counter hook's owner (ShowOnDisplays).
    [[nodiscard]] CreditRegistration RegisterDisplay(CreditScreen screen, CreditObserver& display);
    // The pending count-up completions of the displays of `screen`, run; whether one ran.
    bool RunPendingCompletions(CreditScreen screen) {
        return _displays->RunPendingCompletions(screen);
    }
    void ShowOnDisplays(const CounterRefresh& refresh, int64_t credit);

    int64_t GetCredit() const { return _credit; }
    int64_t GetVIP() const { return _vip; }
    int32_t GetRank() const { return _rank; }
    CashSource GetLoadSource() const { return _load_source; }
    std::filesystem::path RecordPath() const { return _data_folder / RECORD_FILE_NAME; }

  private:
    SecurePrefs& _prefs;
    std::filesystem::path _data_folder;
    LogSink _log;
    CounterHook _counter_hook;
    std::shared_ptr<CreditObservers> _displays = std::make_shared<CreditObservers>();
    int64_t _credit = 0;
    int64_t _vip = 0;
    int32_t _rank = 0;
    CashSource _load_source = CashSource::RecordFile;
    bool _is_file_kept = false;  // the record file could not be read at the load: not written
    std::optional<PlayerData> _file_figures;  // what the record file holds, when known
    bool _is_file_behind = false;             // the last save did not reach the record file
    bool _is_file_failing = false;            // its write failed (said once until it works)
    void WriteFileAfterStore(const PlayerData& figures, bool is_store_saved);
};

}  // namespace kestrune
