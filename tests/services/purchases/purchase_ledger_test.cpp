// The ledger of granted transactions: what a start settles after a run cut off mid-grant, and
// what it does with a file it cannot trust or cannot read.
#include "services/purchases/purchase_ledger.hpp"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"

namespace kestrune {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ids are 32 characters long; the damaged-file cases use "short" as an id the ledger drops.
const std::string TX_A(32, 'a');
const std::string TX_B(32, 'b');
const std::string PACK = "com.brindlecap.kestrune.iap.coins2";

// Gives the tests one ledger file in a temporary folder. Open() builds a new PurchaseLedger on
// each call, so what it reports was read from disk and not remembered by an earlier object; that
// is how the tests tell a saved change from one held in memory.
class Ledger : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return folder / "granted.json"; }
    PurchaseLedger Open() { return PurchaseLedger(File(), LogSink{}); }
    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // before the next Open().
    void WriteFile(std::string_view text) { std::ofstream(File()) << text; }
    std::vector<std::string> SetAside() const {
        std::vector<std::string> names;
        for (const std::string& name : folder.Names()) {
            if (name.starts_with("granted.json.damaged-")) names.push_back(name);
        }
        return names;
    }
    testing::TempFolder folder;
};

TEST_F(Ledger, AGrantIsOnDiskAsBegunBeforeTheCreditsAndAsGrantedAfter) {
    {
        PurchaseLedger ledger = Open();
        // No file exists yet: that counts as an empty ledger, and nothing is set aside for it.
        EXPECT_TRUE(ledger.CanGrant());
        ASSERT_TRUE(ledger.BeginGrant(TX_A, PACK, 700));
        // What a run killed now leaves behind.
        EXPECT_THAT(Open().Entries(), ElementsAre(LedgerEntry{TX_A, PACK, false, 700}));
        // Finishing keeps the entry but clears its noted points, 700 to 0, as they only matter
        // while the grant is open.
        ledger.FinishGrant(TX_A);
    }
    EXPECT_THAT(Open().Entries(), ElementsAre(LedgerEntry{TX_A, PACK, true, 0}));
    EXPECT_TRUE(Open().Contains(TX_A));
    EXPECT_FALSE(Open().Contains(TX_B));
    EXPECT_THAT(SetAside(), IsEmpty());
}

// Every pack earns VIP points and they never go down: points above those noted before the
// grant mean its save landed.
TEST_F(Ledger, AStartSettlesAGrantCutOffByThePointsItSaved) {
    struct Case {
        const char* name;
        int64_t vip_now;
        bool is_granted;  // kept as granted; else forgotten, for the store to hand over again
    };
    // Against the 700 points noted, 1200 is higher, so the entry stays as granted; 700 is equal
    // and 200 lower, so both drop it.
    const Case cases[] = {
        {"the grant's save landed", 700 + 500, true},
        {"killed before the save", 700, false},
        {"an older save loaded (a lost file)", 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The finished TX_B entry must come through each settling unchanged.
        WriteFile(LedgerText({{TX_B, PACK, true, 0}, {TX_A, PACK, false, 700}}));
        Open().SettleInterrupted(c.vip_now);
        std::vector<LedgerEntry> expected = {{TX_B, PACK, true, 0}};
        if (c.is_granted) expected.push_back({TX_A, PACK, true, 0});
        EXPECT_EQ(Open().Entries(), expected);
    }
}

TEST_F(Ledger, ADamagedFileIsSetAsideAndWhatCanBeReadOfItKept) {
    const std::string good =
        R"({"transaction": ")" + TX_A + R"(", "product": ")" + PACK + R"(", "state": "granted"})";
    const auto with = [&good](const std::string& bad) {
        return R"({"transactions": [)" + good + ", " + bad + "]}";
    };
    // The start of an entry without its opening brace; each case adds the brace and the remaining
    // fields.
    const std::string tx_b = R"("transaction": ")" + TX_B + R"(", )";
    struct Case {
        std::string text;
        bool keeps_good;  // the good entry beside the bad one is kept
    };
    // The first five are wrong as a whole, so nothing is kept; an empty file counts as damaged
    // too. In the others one entry is bad, and only that one is dropped: a short id, "granting"
    // with no points or with -1, a product with slashes, an unknown field, a bare number.
    const Case cases[] = {
        {"", false},
        {"{", false},
        {"[]", false},
        {R"({"transactions": 3})", false},
        {R"({"transactions": [], "more": 1})", false},
        {with(R"({"transaction": "short", "product": "p", "state": "granted"})"), true},
        {with("{" + tx_b + R"("product": "p", "state": "granting"})"), true},
        {with("{" + tx_b + R"("product": "p", "state": "granting", "vip_before": -1})"), true},
        {with("{" + tx_b + R"("product": "p/../x", "state": "granted"})"), true},
        {with("{" + tx_b + R"("product": "p", "state": "granted", "more": 1})"), true},
        {with("7"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(c.text);
        PurchaseLedger ledger = Open();
        EXPECT_TRUE(ledger.CanGrant());
        EXPECT_EQ(SetAside().size(), 1u);
        EXPECT_EQ(ledger.Contains(TX_A), c.keeps_good);
        EXPECT_FALSE(ledger.Contains(TX_B));
        EXPECT_EQ(Open().Contains(TX_A), c.keeps_good) << "what was kept is written anew";
        EXPECT_THAT(SetAside(), ::testing::SizeIs(1)) << "and read again without complaint";
        // The folder is shared by all cases, so the copies go before the next one expects to count
        // exactly 1.
        for (const std::string& name : SetAside())
            std::filesystem::remove(folder / name);
    }
}

TEST_F(Ledger, AFileThatCannotBeReadIsLeftAloneAndNoGrantIsNoted) {
    // A directory under the file's name exists but cannot be read as a file, which differs from
    // both a missing and a damaged ledger.
    std::filesystem::create_directory(File());
    PurchaseLedger ledger = Open();
    EXPECT_FALSE(ledger.CanGrant());
    EXPECT_FALSE(ledger.BeginGrant(TX_A, PACK, 0));
    ledger.SettleInterrupted(10);
    EXPECT_TRUE(std::filesystem::is_directory(File()));
    EXPECT_THAT(SetAside(), IsEmpty());
}

}  // namespace
}  // namespace kestrune
