#pragma once

#include <string>
#include <utility>

#include <tl/expected.hpp>

namespace kestrune {

// What an operation that can fail gives back: its value, or why it failed, in words a log or a
// tool's user can read as they stand. An operation with nothing to give back is a Result<>.
// Exceptions stay for faults of the program itself (a broken promise of the caller), never for
// a file, an answer or a value from outside that turned out wrong.
template <class T = void>
using Result = tl::expected<T, std::string>;

// A failure for a Result of any kind: `return Failure("the file is too large");`.
inline tl::unexpected<std::string> Failure(std::string why) {
    return tl::unexpected<std::string>(std::move(why));
}

}  // namespace kestrune
