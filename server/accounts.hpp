#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// A new account's secret: 32 random bytes as 64 lower-case hexadecimal digits. The game keeps
// it; the server keeps only SecretHash of it, so a copy of the database signs nobody in.
std::string NewSecret();
// BLAKE2b-256 of the secret, in hexadecimal. The secret is random and long, so a fast hash is
// as safe as a slow one here and lets each request find its account by the hash.
std::string SecretHash(std::string_view secret);

// The form two names share when they differ only in case ("Ana", "ANA", "ana"): each character
// in its lower case, as the C.UTF-8 locale knows it.
std::string NameKey(std::string_view name);

}  // namespace kestrune
