// Line breaks in texts that come from elsewhere: the server joins its
// messages with CR LF, a path may hold any of them.
#pragma once
#include <string>
#include <string_view>

namespace core {

// Every line break (CR LF, a lone CR, a lone LF) replaced by `with`.
std::string replaceLineBreaks(std::string_view text, std::string_view with);

}  // namespace core
