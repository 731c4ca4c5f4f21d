#include "session/state/player_wallet.hpp"

#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

class PlayerWalletTest : public ::testing::Test {
  protected:
    // A new start of the game: the store opened afresh and LoadCash run.
    std::unique_ptr<PlayerWallet> Start() {
        // earlier stores stay open: a wallet handed out before may still refer to one
        stores.push_back(std::make_unique<SecurePrefs>(folder.Path(), LogSink{}));
        prefs = stores.back().get();
        auto wallet = std::make_unique<PlayerWallet>(
            *prefs, folder.Path(), [this](std::string_view line) { log.emplace_back(line); });
        wallet->LoadCash();
        return wallet;
    }

    void StoreCash(int64_t credit, int64_t vip) {
        SecurePrefs store(folder.Path(), LogSink{});
        Write(store, CreditKey(), credit);
        Write(store, VIPKey(), vip);
    }

    RecordFileRead File() { return ReadRecordFile(folder / "playerinfo.dat"); }

    testing::TempFolder folder;
    std::vector<std::unique_ptr<SecurePrefs>> stores;
    SecurePrefs* prefs = nullptr;
    std::vector<std::string> log;
};

TEST_F(PlayerWalletTest, FirstStartGivesTheNewPlayerCreditsAndWritesBothCopies) {
    auto player = Start();
    EXPECT_EQ(player->GetCredit(), 2500);
    EXPECT_EQ(player->GetVIP(), 0);
    EXPECT_EQ(player->GetRank(), 0);
    EXPECT_EQ(Read(*prefs, CreditKey()), 2500);
    EXPECT_EQ(prefs->Find("VIP").has_value(), true);
    EXPECT_EQ(File().status, RecordFileRead::Status::Good);
    EXPECT_EQ(File().data, (PlayerData{2500, 0}));
}

TEST_F(PlayerWalletTest, AMissingFileIsRebuiltFromTheStore) {
    StoreCash(7000, 2500);
    auto player = Start();
    EXPECT_EQ(player->GetCredit(), 7000);
    EXPECT_EQ(player->GetVIP(), 2500);
    EXPECT_EQ(player->GetRank(), 1);
    EXPECT_EQ(player->GetLoadSource(), CashSource::StoreFileMissing);
    EXPECT_EQ(File().data, (PlayerData{7000, 2500}));
}

TEST_F(PlayerWalletTest, CreditsFollowTheFileAndVIPTakesTheLarger) {
    struct Case {
        PlayerData file;
        int64_t store_credit, store_vip;
        PlayerData expected;
    };
    const Case cases[] = {
        {{10, 100}, 99999, 250, {10, 250}},
        {{10, 900}, 99999, 250, {10, 900}},
    };
    for (const auto& c : cases) {
        StoreCash(c.store_credit, c.store_vip);
        ASSERT_EQ(WriteRecordFile(folder / "playerinfo.dat", c.file), "");
        auto player = Start();
        EXPECT_EQ((PlayerData{player->GetCredit(), player->GetVIP()}), c.expected);
        EXPECT_EQ(player->GetLoadSource(), CashSource::RecordFile);
    }
}

TEST_F(PlayerWalletTest, ADamagedFileIsSetAsideAndReplacedFromTheStore) {
    StoreCash(7000, 2500);
    auto damaged = EncodePlayerData({123, 456});
    damaged.resize(damaged.size() - 3);  // cut short
    testing::WriteBytes(folder / "playerinfo.dat", damaged);

    auto player = Start();
    EXPECT_EQ(player->GetCredit(), 7000);
    EXPECT_EQ(player->GetVIP(), 2500);
    EXPECT_EQ(player->GetLoadSource(), CashSource::StoreFileDamaged);
    EXPECT_EQ(File().data, (PlayerData{7000, 2500}));

    std::vector<std::string> aside;
    for (const auto& name : folder.Names()) {
        if (name.starts_with("playerinfo.dat.damaged-")) aside.push_back(name);
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(testing::ReadBytes(folder / aside[0]), damaged);
    EXPECT_THAT(log, ::testing::Contains(::testing::HasSubstr("set aside")));
}

TEST_F(PlayerWalletTest, EachEventSavesAndRefreshesAsItsRuleSays) {
    using enum CounterUpdate;
    struct Case {
        CreditEvent event;
        bool is_saved;
        CounterRefresh refresh;
    };
    const Case cases[] = {
        {CreditEvent::SpinStarted, false, {Set, Set, Set, Set}},
        {CreditEvent::SpinResult, true, {Set, Count, Set, Set}},
        {CreditEvent::HourlyBonus, true, {Count, Count, Count, Count}},
        {CreditEvent::DailyBonus, true, {Set, Set, Set, Set}},
        {CreditEvent::RewardedVideo, true, {Count, Count, Count, Count}},
        {CreditEvent::PackBought, true, {Set, Set, Set, Skip}},
    };
    auto player = Start();
    for (const auto& c : cases) {
        std::vector<CounterRefresh> refreshes;
        player->SetCounterHook([&](const CounterRefresh& r) { refreshes.push_back(r); });
        const int64_t saved_before = File().data.credit;
        player->ChangeCredit(c.event, 100);
        auto expected = c.refresh;
        expected.credit = player->GetCredit();
        EXPECT_THAT(refreshes, ::testing::ElementsAre(expected)) << static_cast<int>(c.event);
        EXPECT_EQ(File().data.credit, c.is_saved ? player->GetCredit() : saved_before);
        EXPECT_EQ(Read(*prefs, CreditKey()), File().data.credit);
    }
}

TEST_F(PlayerWalletTest, AStakeLostInAKilledSpinIsNotTaken) {
    auto player = Start();
    player->ChangeCredit(CreditEvent::SpinStarted, -250);
    EXPECT_EQ(player->GetCredit(), 2250);
    player = Start();  // the process ended mid-spin
    EXPECT_EQ(player->GetCredit(), 2500);
    // a spin that wins nothing still saves its stake
    player->ChangeCredit(CreditEvent::SpinStarted, -250);
    player->ChangeCredit(CreditEvent::SpinResult, 0);
    EXPECT_EQ(Start()->GetCredit(), 2250);
}

TEST_F(PlayerWalletTest, VIPPointsMoveTheRankBeforeTheSave) {
    auto player = Start();
    EXPECT_FALSE(player->ChangeCredit(CreditEvent::DailyBonus, 500, 1990));
    EXPECT_EQ(player->GetRank(), 0);
    EXPECT_TRUE(player->ChangeCredit(CreditEvent::DailyBonus, 500, 10));
    EXPECT_EQ(player->GetRank(), 1);
    EXPECT_TRUE(player->ChangeCredit(CreditEvent::PackBought, 3600000, 10000));
    EXPECT_EQ(player->GetRank(), 2);
    EXPECT_EQ(File().data.vip, 12000);
    EXPECT_EQ(Start()->GetRank(), 2);
}

TEST_F(PlayerWalletTest, AnUnwritableFolderKeepsTheNumbersInMemory) {
    auto player = Start();
    std::filesystem::remove(folder / "playerinfo.dat");
    std::filesystem::create_directory(folder / "playerinfo.dat");  // a rename cannot replace it
    std::filesystem::create_directory(folder / "playerinfo.dat" / "x");
    player->ChangeCredit(CreditEvent::HourlyBonus, 500);
    EXPECT_EQ(player->GetCredit(), 3000);
    EXPECT_THAT(log, ::testing::Contains(::testing::HasSubstr("not saved")));
}

TEST_F(PlayerWalletTest, FiguresAtTheLimitOfAnEditedFileStayThereInsteadOfWrapping) {
    constexpr int64_t MOST = std::numeric_limits<int64_t>::max();
    ASSERT_EQ(WriteRecordFile(folder / "playerinfo.dat", {MOST - 100, MOST - 10}), "");
    auto player = Start();
    player->ChangeCredit(CreditEvent::PackBought, 3'600'000, 10'000);
    EXPECT_EQ(player->GetCredit(), MOST);
    EXPECT_EQ(player->GetVIP(), MOST);
    EXPECT_EQ(player->GetRank(), 6);
    EXPECT_EQ(File().data, (PlayerData{MOST, MOST}));
    player->ChangeCredit(CreditEvent::SpinStarted, -100'000);
    EXPECT_EQ(player->GetCredit(), MOST - 100'000);
}

}  // namespace
}  // namespace kestrune
