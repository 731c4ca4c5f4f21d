// Any bytes as a receipt, as the sandbox store's file of pending purchases and as a public key
// file. A receipt passes only as one this fuzzer's key signed, and then reads back as signed
// again; the pending purchases and the key read back through their written forms. Never a
// crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/store/receipt.hpp"
#include "platform/store/sandbox/sandbox_store_files.hpp"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

// The seed inputs in fuzz/corpus/receipt were signed with this key; a test key, nobody's.
const kestrune::StoreSigningKey& FuzzKey() {
    static const kestrune::StoreSigningKey key = [] {
        kestrune::StoreSigningKey::Seed seed{};
        for (std::size_t i = 0; i < seed.size(); ++i)
            seed[i] = static_cast<std::uint8_t>(i * 7 + 1);
        return kestrune::StoreSigningKey::FromSeed(seed);
    }();
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kestrune::StoreSigningKey& key = FuzzKey();

    const auto check = kestrune::ValidateReceipt(text, key.PublicKey());
    Require(check.receipt.has_value() == check.error.empty());
    if (check.receipt) {
        Require(text.size() <= kestrune::MAX_RECEIPT_BYTES);
        Require(kestrune::IsWellFormed(*check.receipt));
        const auto again =
            kestrune::ValidateReceipt(kestrune::SignReceipt(*check.receipt, key), key.PublicKey());
        Require(again.receipt && *again.receipt == *check.receipt);
    }

    const auto pending = kestrune::ParsePendingPurchases(text);
    Require(pending.purchases.size() <= kestrune::MAX_PENDING_PURCHASES);
    const auto reread =
        kestrune::ParsePendingPurchases(kestrune::PendingPurchasesText(pending.purchases));
    Require(reread.is_whole && reread.purchases == pending.purchases);

    if (const auto public_key = kestrune::ParsePublicKey(text)) {
        Require(kestrune::ParsePublicKey(kestrune::PublicKeyText(*public_key)) == public_key);
    }
    return 0;
}
