// Any bytes as the ledger of granted purchases: what is read of it reads back the same through
// its written form, within the ledger's bounds. Never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/purchases/purchase_ledger.hpp"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = kestrune::ParseLedger(text);
    Require(read.entries.size() <= kestrune::MAX_LEDGER_ENTRIES);
    for (const auto& entry : read.entries)
        Require(entry.vip_before >= 0);
    const auto again = kestrune::ParseLedger(kestrune::LedgerText(read.entries));
    Require(again.is_whole && again.entries == read.entries);
    return 0;
}
