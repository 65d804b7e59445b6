// The program's own words (German) for what the service layer refuses or
// cannot do with the client library: a reason of a failed switch, beside the
// engine's and the system's own words, which it quotes as they come.
#pragma once
#include <string>
#include <string_view>

namespace core {

// A client older than the Services API, reached through `call`.
std::string callNotSupportedText(std::string_view call);

// An entry point that the client library lacks; the system's words, where
// it has any, after a colon.
std::string entryPointMissingText(std::string_view name, std::string_view systemWords);

// A call not made because an earlier one faulted inside the library.
std::string libraryLockedText(std::string_view call);

// The service component asked to prompt for a login it has no dialog for.
std::string loginPromptText();

// The service component asked for another server than the local one.
std::string onlyLocalServerText();

}  // namespace core
