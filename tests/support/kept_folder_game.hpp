#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "platform/storage/secure_prefs.hpp"
#include "platform/system/wall_clock.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_game.hpp"

namespace kestrune::testing {

// The game started, and started again, on one player's folder the test keeps, each start at a
// moment the test names; between starts, values can be put in the store as an earlier version or
// a damaged disk might have left them.
class KeptFolderGame : public ::testing::Test {
  protected:
    TestGame& Start(WallClock::TimePoint at = Day(0)) {
        run.reset();
        run = std::make_unique<TestGame>(folder.Path(), TestGameOptions{.now = at});
        run->Start();
        return *run;
    }

    template <class Key, class Value>
    void Store(const Key& key, const Value& value) {
        run.reset();
        SecurePrefs prefs(folder.Path(), LogSink{});
        Write(prefs, key, value);
    }

    TempFolder folder;
    std::unique_ptr<TestGame> run;
};

}  // namespace kestrune::testing
