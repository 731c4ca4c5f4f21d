#include "session/state/player_wallet.hpp"

#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "session/state/stored_keys.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/unprivileged.hpp"

namespace kestrune {
namespace {

class PlayerWalletTest : public ::testing::Test {
  protected:
    // A new start of the game: the store opened afresh and LoadCash run.
    std::unique_ptr<PlayerWallet> Start() {
        // earlier stores stay open: a wallet handed out before may still refer to one
        stores.push_back(std::make_unique<SecurePrefs>(folder.Path(), LogSink{}));
        // Points at the newest store, so a test's later reads through prefs see the store of its
        // latest start.
        prefs = stores.back().get();
        auto wallet = std::make_unique<PlayerWallet>(
            *prefs, folder.Path(), [this](std::string_view line) { log.emplace_back(line); });
        wallet->LoadCash();
        return wallet;
    }

    // Puts figures into the store alone and leaves the record file as it is, so that the two
    // copies can be made to differ. The store is closed again on return, before a test calls
    // Start.
    void StoreCash(int64_t credit, int64_t vip) {
        SecurePrefs store(folder.Path(), LogSink{});
        Write(store, CreditKey(), credit);
        Write(store, VIPKey(), vip);
    }

    RecordFileRead File() { return ReadRecordFile(folder / "playerinfo.dat"); }

    // Declared before the stores, so it is destroyed after them and the folder outlives the open
    // stores in it.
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
    // Read would give 0 for an absent VIP key as well, so Find is asked whether the key was really
    // written.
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
        ASSERT_TRUE(WriteRecordFile(folder / "playerinfo.dat", c.file));
        auto player = Start();
        EXPECT_EQ((PlayerData{player->GetCredit(), player->GetVIP()}), c.expected);
        EXPECT_EQ(player->GetLoadSource(), CashSource::RecordFile);
    }
}

TEST_F(PlayerWalletTest, ADamagedFileIsSetAsideAndReplacedFromTheStore) {
    StoreCash(7000, 2500);
    auto damaged = EncodePlayerData({123, 456});
    // Takes off the end mark and the top two bytes of the VIP value. The figures 123 and 456
    // differ from the store's, so a partly read record would show up in the checks below.
    damaged.resize(damaged.size() - 3);  // cut short
    testing::WriteBytes(folder / "playerinfo.dat", damaged);

    auto player = Start();
    EXPECT_EQ(player->GetCredit(), 7000);
    EXPECT_EQ(player->GetVIP(), 2500);
    EXPECT_EQ(player->GetLoadSource(), CashSource::StoreFileDamaged);
    EXPECT_EQ(File().data, (PlayerData{7000, 2500}));

    std::vector<std::string> aside;
    // The name set aside has a varying tail, so it is found by its prefix. There must be exactly
    // one, with the damaged bytes untouched.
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
    // The credit is missing from these rows because it grows by 100 with each one; it is filled in
    // below from the wallet.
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
        // A new hook for each case, as the lambda refers to this round's vector. ElementsAre with
        // one element also demands that the change calls the hook exactly once.
        player->SetCounterHook([&](const CounterRefresh& r) { refreshes.push_back(r); });
        const int64_t saved_before = File().data.credit;
        player->ChangeCredit(c.event, 100);
        auto expected = c.refresh;
        expected.credit = player->GetCredit();
        EXPECT_THAT(refreshes, ::testing::ElementsAre(expected)) << static_cast<int>(c.event);
        // SpinStarted moves the wallet to 2600 while the file stays at 2500. SpinResult then saves
        // 2700, both changes at once.
        EXPECT_EQ(File().data.credit, c.is_saved ? player->GetCredit() : saved_before);
        // The store has to match the file after unsaved events too, so neither copy may run ahead
        // of the other.
        EXPECT_EQ(Read(*prefs, CreditKey()), File().data.credit);
    }
}

// The wallet leaves the stake's save to the spin, which saves it with what the spin will pay.
TEST_F(PlayerWalletTest, TheWalletAloneDoesNotSaveAStake) {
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

// A save reaches the store first, noting what the file held, then replaces the file. A file
// that still holds exactly what that save replaced was cut off in it: the store's figures are
// the player's, and the file is made good. A file holding anything else was written by someone
// else (a restored copy, the support tool), and its credits stand.
TEST_F(PlayerWalletTest, AFileLeftBehindByACutOffSaveLoadsAsTheStoresFigures) {
    const struct {
        const char* what;
        PlayerData file_after;
        PlayerData expected;
        CashSource source;
    } cases[] = {
        {"the file still holds what the save replaced",
         {3000, 40},
         {4000, 50},
         CashSource::StoreSaveCutOff},
        {"the file was written by someone else", {10, 40}, {10, 50}, CashSource::RecordFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder other;
        SecurePrefs store(other.Path(), LogSink{});
        {
            PlayerWallet wallet(store, other.Path(), LogSink{});
            ASSERT_TRUE(WriteRecordFile(other.Path() / "playerinfo.dat", {3000, 40}));
            wallet.LoadCash();
            wallet.ChangeCredit(CreditEvent::PackBought, 1000, 10);
        }
        ASSERT_TRUE(WriteRecordFile(other.Path() / "playerinfo.dat", c.file_after));
        std::vector<std::string> said;
        PlayerWallet wallet(store, other.Path(),
                            [&](std::string_view line) { said.emplace_back(line); });
        wallet.LoadCash();
        // Either way the two copies disagreed, which is said with what was kept.
        EXPECT_THAT(said, ::testing::Contains(::testing::HasSubstr(
                              c.source == CashSource::StoreSaveCutOff ? "store's 4000 credits"
                                                                      : "record file's credits")));
        EXPECT_EQ((PlayerData{wallet.GetCredit(), wallet.GetVIP()}), c.expected);
        EXPECT_EQ(wallet.GetLoadSource(), c.source);
        EXPECT_EQ(ReadRecordFile(other.Path() / "playerinfo.dat").data,
                  c.source == CashSource::StoreSaveCutOff ? c.expected : c.file_after);
    }
}

TEST_F(PlayerWalletTest, VIPPointsMoveTheRankBeforeTheSave) {
    auto player = Start();
    // The return value tells whether the rank moved. 1990 points leave it at 0, 10 more reach 2000
    // and rank 1, and another 10000 make 12000 and rank 2.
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
    // The entry inside keeps the folder from being removed by a plain remove, so the way stays
    // blocked for the save.
    std::filesystem::create_directory(folder / "playerinfo.dat" / "x");
    player->ChangeCredit(CreditEvent::HourlyBonus, 500);
    EXPECT_EQ(player->GetCredit(), 3000);
    EXPECT_THAT(log, ::testing::Contains(::testing::HasSubstr("not saved")));
}

TEST_F(PlayerWalletTest, FiguresAtTheLimitOfAnEditedFileStayThereInsteadOfWrapping) {
    constexpr int64_t MOST = std::numeric_limits<int64_t>::max();
    ASSERT_TRUE(WriteRecordFile(folder / "playerinfo.dat", {MOST - 100, MOST - 10}));
    auto player = Start();
    player->ChangeCredit(CreditEvent::PackBought, 3'600'000, 10'000);
    EXPECT_EQ(player->GetCredit(), MOST);
    EXPECT_EQ(player->GetVIP(), MOST);
    EXPECT_EQ(player->GetRank(), 6);
    EXPECT_EQ(File().data, (PlayerData{MOST, MOST}));
    player->ChangeCredit(CreditEvent::SpinStarted, -100'000);
    EXPECT_EQ(player->GetCredit(), MOST - 100'000);
}

// Ways a record file cannot be read at all; none of them is a damaged record.
struct Unreadable {
    const char* what;
    void (*make)(const std::filesystem::path& folder, const std::filesystem::path& file);
};
// Each entry turns a good record file into something that must not be read. They change the folder
// they are given, so a test uses a new folder for each.
const Unreadable UNREADABLE[] = {
    {"a file the game may not read",
     [](const auto& folder, const auto& file) {
         testing::Unprivileged::Give(folder);
         testing::Unprivileged::TakeAway(file);
     }},
    {"a folder",
     [](const auto&, const auto& file) {
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
     }},
    {"a FIFO",
     [](const auto&, const auto& file) {
         // Opening a FIFO for reading normally waits for a writer, and there is none here, so a
         // plain open would hang the test.
         std::filesystem::remove(file);
         ::mkfifo(file.c_str(), 0600);
     }},
    {"a link to a good record",
     [](const auto& folder, const auto& file) {
         // The link leads to a valid record, so code that followed it would succeed and give
         // itself away by its status.
         std::filesystem::rename(file, folder / "elsewhere.dat");
         std::filesystem::create_symlink(folder / "elsewhere.dat", file);
     }},
};

// Exit status of the checks run as the user who may not read the file.
enum Check { RIGHT = 0, WRONG_STATUS, WRONG_FIGURES, WRONG_SOURCE, NOT_LOGGED };

TEST_F(PlayerWalletTest, WhatCannotBeReadAsAFileIsUnreadableNotDamaged) {
    for (const auto& c : UNREADABLE) {
        testing::TempFolder other;
        const auto file = other / "playerinfo.dat";
        ASSERT_TRUE(WriteRecordFile(file, {47500, 6000}));
        testing::Unprivileged::Give(other.Path());
        c.make(other.Path(), file);
        const int status = testing::Unprivileged::Run([&] {
            const auto read = ReadRecordFile(file);
            return read.status == RecordFileRead::Status::Unreadable && !read.reason.empty()
                       ? RIGHT
                       : WRONG_STATUS;
        });
        EXPECT_EQ(status, RIGHT) << c.what;
        testing::Unprivileged::GiveBack(file);
    }
}

// The game plays on with the store's figures (which mirror the file's at every save) and never
// sets the file aside or writes over it: it may hold the player's credits, and be readable
// again at the next start. Its saves meanwhile reach the store.
TEST_F(PlayerWalletTest, AnUnreadableFileIsLeftAsItIsAndTheGamePlaysOnFromTheStore) {
    for (const auto& c : UNREADABLE) {
        testing::TempFolder other;
        const auto file = other / "playerinfo.dat";
        {
            SecurePrefs store(other.Path(), LogSink{});
            PlayerWallet wallet(store, other.Path(), LogSink{});
            wallet.LoadCash();
            // 2500 starting credits plus 45000 make the 47500 expected below, saved to both
            // copies. The block then closes the store before the folder changes hands.
            wallet.ChangeCredit(CreditEvent::PackBought, 45000, 6000);
        }
        const auto record = EncodePlayerData({47500, 6000});
        ASSERT_EQ(testing::ReadBytes(file), record);
        testing::Unprivileged::Give(other.Path());
        c.make(other.Path(), file);
        // lstat looks at a link itself, not at its target. The inode shows whether the file was
        // replaced by another, even one of the same name and content.
        struct stat before {};
        ::lstat(file.c_str(), &before);
        // Taken after make, which may itself add a file such as elsewhere.dat.
        const auto names = other.Names();

        const int status = testing::Unprivileged::Run([&] {
            std::vector<std::string> lines;
            SecurePrefs store(other.Path(), LogSink{});
            PlayerWallet wallet(store, other.Path(),
                                [&](std::string_view line) { lines.emplace_back(line); });
            wallet.LoadCash();
            if (wallet.GetCredit() != 47500 || wallet.GetVIP() != 6000) return WRONG_FIGURES;
            if (wallet.GetLoadSource() != CashSource::StoreFileUnreadable) return WRONG_SOURCE;
            if (lines.empty() || lines[0].find("cannot be read") == std::string::npos)
                return NOT_LOGGED;
            wallet.ChangeCredit(CreditEvent::HourlyBonus, 500);
            return RIGHT;
        });
        EXPECT_EQ(status, RIGHT) << c.what;

        struct stat after {};
        ::lstat(file.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what << ": replaced";
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(other.Names(), names) << c.what << ": set aside or a file left";
        testing::Unprivileged::GiveBack(file);
        // True for the file whose access was taken away and for the link, whose target is checked.
        // The folder has no bytes to compare, and reading the FIFO would wait.
        if (std::filesystem::is_regular_file(file)) {
            EXPECT_EQ(testing::ReadBytes(file), record) << c.what;
        }
        SecurePrefs store(other.Path(), LogSink{});
        // 47500 plus the hourly 500. The record file still holds 47500, so the save must have gone
        // to the store alone.
        EXPECT_EQ(Read(store, CreditKey()), 48000) << c.what << ": the save missed the store";
    }
}

// A save whose record file cannot be written (here its folder may not be written to) has
// already reached the store, with the figures the file still holds: the next start loads the
// store's new figures whole, not the old credits of the file with the new VIP points.
TEST_F(PlayerWalletTest, ASaveThatCannotWriteTheFileLoadsAsTheStoresNewFigures) {
    {
        auto player = Start();
        player->ChangeCredit(CreditEvent::PackBought, 45000, 6000);
    }
    stores.clear();
    testing::Unprivileged::Give(folder.Path());
    const int status = testing::Unprivileged::Run([&] {
        SecurePrefs store(folder.Path(), LogSink{});
        PlayerWallet wallet(store, folder.Path(), LogSink{});
        wallet.LoadCash();
        ::chmod(folder.Path().c_str(), 0500);  // the open store still writes; no new file
        wallet.ChangeCredit(CreditEvent::PackBought, 1000, 100);
        const bool kept = wallet.GetCredit() == 48500 && wallet.GetVIP() == 6100;
        ::chmod(folder.Path().c_str(), 0700);
        return kept ? RIGHT : WRONG_FIGURES;
    });
    ASSERT_EQ(status, RIGHT);
    auto player = Start();
    EXPECT_EQ((PlayerData{player->GetCredit(), player->GetVIP()}), (PlayerData{48500, 6100}));
    EXPECT_EQ(player->GetLoadSource(), CashSource::StoreSaveCutOff);
    EXPECT_EQ(ReadRecordFile(folder.Path() / RECORD_FILE_NAME).data, (PlayerData{48500, 6100}))
        << "the file is made good at the start";
}

}  // namespace
}  // namespace kestrune
