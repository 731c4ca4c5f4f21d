#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/report_rules.hpp"
#include "server/requests.hpp"
#include "server/sql_database.hpp"

namespace kestrune {

struct Account {
    int64_t id = 0;
    std::string name;
};

struct BoardRow {
    int64_t rank = 0;  // equal values share a place
    std::string player;
    int64_t value = 0;

    friend bool operator==(const BoardRow&, const BoardRow&) = default;
};

struct Board {
    std::vector<BoardRow> rows;   // best first
    std::optional<BoardRow> own;  // the asking player's row, when they asked signed in
};

struct Unlock {
    std::string achievement_id;
    std::chrono::sys_seconds at{};

    friend bool operator==(const Unlock&, const Unlock&) = default;
};

// How many rows of the board are handed out.
inline constexpr int64_t BOARD_ROWS = 100;

// The accounts, scores and achievements of every player, kept in a database. Each operation is
// one transaction: a report is kept whole, or not at all, before it is answered. Throws
// StoreError when the database fails. Any thread.
class ServicesStore {
  public:
    explicit ServicesStore(std::unique_ptr<SqlDatabase> database);

    // Brings the schema up to date (both databases, the same steps).
    void Migrate();
    bool IsHealthy();
    std::string_view Kind() const { return _database->Kind(); }

    // False when the name is taken, in any case.
    bool CreateAccount(std::string_view name, std::string_view secret_hash,
                       std::chrono::sys_seconds now);
    std::optional<Account> FindAccount(std::string_view secret_hash);

    // Judged against the account's last kept report and, when accepted, kept with the board of
    // the week of `now` (what the player won since it began).
    ScoreVerdict ReportScore(int64_t account_id, ScoreReport report, int64_t max_win_per_spin,
                             std::chrono::sys_seconds now);
    // True for the first unlock; a later one keeps the first moment.
    bool ReportUnlock(int64_t account_id, std::string_view achievement_id,
                      std::chrono::sys_seconds at);

    Board ReadBoard(BoardSpan span, std::optional<int64_t> account_id, std::chrono::sys_seconds now,
                    int64_t rows = BOARD_ROWS);
    std::vector<Unlock> ReadUnlocks(int64_t account_id);

  private:
    std::unique_ptr<SqlDatabase> _database;
};

}  // namespace kestrune
