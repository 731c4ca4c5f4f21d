#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/storage/secure_prefs.hpp"
#include "session/state/player_wallet.hpp"
#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

// What someone browsing the data folder can learn: neither which keys exist nor any amount,
// outside the record file. The sealed bytes are random, so a short name can turn up in them by
// chance; a real leak shows in every run, a chance match does not come back in a second one.
std::set<std::string> ClearTextInAFolderWithEveryKey() {
    const int64_t credit = 7341529, vip = 4410677;
    const std::vector<std::string> amounts = {"7341529", "4410677", "4.99"};
    testing::TempFolder folder;
    std::set<std::string> found;
    auto scan = [&] {
        for (const auto& name : folder.Names()) {
            if (name == "playerinfo.dat") continue;
            const auto bytes = testing::ReadBytes(folder / name);
            const std::string text(bytes.begin(), bytes.end());
            for (const auto& entry : ListStoredKeys()) {
                if (text.find(entry.name) != std::string::npos) found.insert(entry.name);
            }
            for (const auto& amount : amounts) {
                if (text.find(amount) != std::string::npos) found.insert(amount);
            }
        }
    };
    {
        SecurePrefs prefs(folder.Path(), LogSink{});
        PlayerWallet wallet(prefs, folder.Path(), LogSink{});
        wallet.LoadCash();
        {
            SecurePrefs::Batch batch(prefs);
            for (const auto& entry : ListStoredKeys())
                prefs.SetString(entry.name, "x");
            prefs.SetString("Prices", "$ 1.99|$ 4.99");
        }
        wallet.ChangeCredit(CreditEvent::PackBought, credit - wallet.GetCredit(), vip);
        scan();  // while the game runs, with its write-ahead log
    }
    scan();  // after it closed
    return found;
}

TEST(DataFolderContents, ShowNoKeyNameOrAmount) {
    const auto first = ClearTextInAFolderWithEveryKey();
    if (first.empty()) return;
    const auto second = ClearTextInAFolderWithEveryKey();
    std::vector<std::string> both;
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                          std::back_inserter(both));
    EXPECT_THAT(both, ::testing::IsEmpty());
}

}  // namespace
}  // namespace kestrune
