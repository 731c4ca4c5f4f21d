// Receipts: only the store's key makes one, only an untouched one passes, and a public key is
// read from its file form and nothing looser.
#include "platform/store/receipt.hpp"

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kestrune {
namespace {

// A purchase that is good in each field. Tests change one thing in it or in its receipt, so that a
// refusal has a single cause.
ReceiptContents APurchase() {
    return {.store = "SandboxStore",
            .transaction_id = "0123456789abcdef0123456789abcdef",
            .product_id = "com.brindlecap.kestrune.iap.coins4",
            .purchased_at = "2026-12-23 10:00:00"};
}

TEST(Receipt, ASignedReceiptReadsBackAsWhatWasSigned) {
    const StoreSigningKey key = StoreSigningKey::Generate();
    const std::string receipt = SignReceipt(APurchase(), key);
    const ReceiptValidation check = ValidateReceipt(receipt, key.PublicKey());
    // Fatal, because the receipt is dereferenced on the next line.
    ASSERT_TRUE(check.receipt) << check.error;
    EXPECT_EQ(*check.receipt, APurchase());
    // The same key from its seed signs receipts the public key takes.
    const StoreSigningKey again = StoreSigningKey::FromSeed(key.GetSeed());
    EXPECT_EQ(again.PublicKey(), key.PublicKey());
    EXPECT_TRUE(ValidateReceipt(SignReceipt(APurchase(), again), key.PublicKey()).receipt);
}

// A receipt with one thing changed after signing.
std::string Changed(const std::string& receipt, const std::function<void(nlohmann::json&)>& outer,
                    const std::function<void(nlohmann::json&)>& payload = nullptr) {
    auto document = nlohmann::json::parse(receipt);
    if (payload) {
        // The payload is a JSON document kept as text inside the outer one, so it is parsed,
        // changed and written back as text. The signature is left as it was and no longer fits the
        // new text.
        auto inner = nlohmann::json::parse(document["payload"].get<std::string>());
        payload(inner);
        document["payload"] = inner.dump();
    }
    if (outer) outer(document);
    return document.dump();
}

TEST(Receipt, AnythingButTheStoresUntouchedReceiptIsRefused) {
    const StoreSigningKey key = StoreSigningKey::Generate();
    const std::string good = SignReceipt(APurchase(), key);
    const std::string signature = nlohmann::json::parse(good)["signature"];
    auto flipped = signature;
    // Gives a different digit whatever was there: '0' becomes '1' and anything else becomes '0'.
    // The text stays hex of the same length, so only the signature check can refuse it.
    flipped[10] = flipped[10] == '0' ? '1' : '0';
    // What a signature made for something else looks like: the bare payload, with no context.
    const std::string payload = nlohmann::json::parse(good)["payload"];
    const auto bare = key.Sign(payload);
    const std::string bare_signature = ToHex(bare.data(), bare.size());
    // This is a whole second signing key; it signs a receipt that is good in everything but the
    // signer.
    const auto other_signature = StoreSigningKey::Generate();

    // Each row has one fault. An extra outer field leaves the signed payload untouched, so only
    // strict reading of the outer document refuses it. The row that is too long adds nothing but
    // trailing spaces, which a shorter receipt may have, as the last check shows; it is over
    // MAX_RECEIPT_BYTES by the length of the good receipt.
    const std::pair<const char*, std::string> refused[] = {
        {"empty", ""},
        {"not JSON", "receipt"},
        {"an array", "[]"},
        {"a signature flipped", Changed(good, [&](auto& d) { d["signature"] = flipped; })},
        {"a signature cut short",
         Changed(good, [&](auto& d) { d["signature"] = signature.substr(2); })},
        {"a signature not in hex",
         Changed(good, [&](auto& d) { d["signature"] = std::string(128, 'z'); })},
        {"a signature of the bare payload",
         Changed(good, [&](auto& d) { d["signature"] = bare_signature; })},
        {"the product changed",
         Changed(good, nullptr,
                 [](auto& p) { p["product"] = "com.brindlecap.kestrune.iap.coins6"; })},
        {"the transaction changed",
         Changed(good, nullptr,
                 [](auto& p) { p["transaction"] = "ffffffffffffffffffffffffffffffff"; })},
        {"a field more", Changed(good, [](auto& d) { d["store"] = "SandboxStore"; })},
        {"a field less", Changed(good, [](auto& d) { d.erase("payload"); })},
        {"the signature a number", Changed(good, [](auto& d) { d["signature"] = 5; })},
        {"signed by another key", SignReceipt(APurchase(), other_signature)},
        {"too long", good + std::string(MAX_RECEIPT_BYTES, ' ')},
    };
    for (const auto& [name, receipt] : refused) {
        SCOPED_TRACE(name);
        // A refusal comes back as no receipt together with a reason, for text that is not JSON as
        // well.
        const ReceiptValidation check = ValidateReceipt(receipt, key.PublicKey());
        EXPECT_FALSE(check.receipt);
        EXPECT_FALSE(check.error.empty());
    }
    // White space outside the texts is no change.
    EXPECT_TRUE(ValidateReceipt(" " + good + "\n", key.PublicKey()).receipt);
}

// The store signs only receipts of a good form, and a payload the store's key signed is still
// read strictly: each field must be of its form.
TEST(Receipt, ItsFieldsMustBeOfTheirForms) {
    const StoreSigningKey key = StoreSigningKey::Generate();
    const std::pair<const char*, std::function<void(ReceiptContents&)>> bad[] = {
        {"a short transaction", [](auto& r) { r.transaction_id = "abc"; }},
        {"an upper-case transaction", [](auto& r) { r.transaction_id = std::string(32, 'A'); }},
        {"no product", [](auto& r) { r.product_id = ""; }},
        {"a product with a slash", [](auto& r) { r.product_id = "com/x"; }},
        {"a product too long", [](auto& r) { r.product_id = std::string(129, 'p'); }},
        {"no store", [](auto& r) { r.store = ""; }},
        {"a moment with a line end", [](auto& r) { r.purchased_at = "2026\n"; }},
    };
    // Each bad form is tried from both sides: the signing side must refuse to make it, answering
    // with an empty string, and the reading side must refuse it even under a signature by the
    // right key.
    for (const auto& [name, change] : bad) {
        SCOPED_TRACE(name);
        ReceiptContents contents = APurchase();
        change(contents);
        EXPECT_FALSE(IsWellFormed(contents));
        EXPECT_EQ(SignReceipt(contents, key), "");
        // Signed anyway, as a store that checks less would: still refused.
        const nlohmann::json payload = {{"store", contents.store},
                                        {"transaction", contents.transaction_id},
                                        {"product", contents.product_id},
                                        {"purchased", contents.purchased_at}};
        const std::string text = payload.dump();
        // The signature is made over the context line and the payload together. Without that line
        // the receipt would fail on its signature, and the checks of the fields would never be
        // reached.
        const auto signature = key.Sign("kestrune store receipt 1\n" + text);
        // The payload goes in as the very text that was signed; writing the JSON out again in
        // another layout would break the signature.
        const nlohmann::json receipt = {{"payload", text},
                                        {"signature", ToHex(signature.data(), signature.size())}};
        EXPECT_FALSE(ValidateReceipt(receipt.dump(), key.PublicKey()).receipt);
    }
}

TEST(Receipt, TransactionIdsAreNewEachTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string id = NewTransactionId();
        // The moment of purchase is left empty here and the contents still count as well formed,
        // so the check turns on the new id.
        EXPECT_TRUE(IsWellFormed({.store = "S", .transaction_id = id, .product_id = "p"})) << id;
        seen.insert(id);
    }
    // A set drops repeats, so 100 entries after 100 calls means that no two ids were equal.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Receipt, APublicKeyIsSixtyFourHexDigits) {
    const StorePublicKey key = StoreSigningKey::Generate().PublicKey();
    const std::string text = PublicKeyText(key);
    EXPECT_EQ(text.size(), 64u);
    EXPECT_EQ(ParsePublicKey(text), key);
    // White space around the digits is passed over, so a key file may end in a line end of either
    // kind.
    EXPECT_EQ(ParsePublicKey("  " + text + "\r\n"), key);
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(ParsePublicKey(upper), key);
    // In turn: nothing, 63 digits, 65 digits, 64 characters of which one is not hex, and the right
    // 64 digits parted by a space. The last shows that white space is allowed only at the ends.
    for (const std::string& bad : {std::string(), text.substr(1), text + "0", "x" + text.substr(1),
                                   text.substr(0, 32) + " " + text.substr(32)}) {
        EXPECT_EQ(ParsePublicKey(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace kestrune
