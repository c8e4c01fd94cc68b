#pragma once

#include <string>
#include <string_view>

namespace mqt {

// A new random result key, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string NewResultUuid();

// The key of a result imported from a results log: the same line of the same
// log always gives the same key, so importing a log twice adds nothing.
// `seed` names the line (its text and how many equal lines came before it).
std::string ImportedResultUuid(std::string_view seed);

// SHA-256 of `bytes` in lower-case hex.
std::string Sha256Hex(std::string_view bytes);

}  // namespace mqt
