// How the database's name travels to the server. The Windows client library
// reads a name in the system's ANSI code page unless the attach says
// otherwise; a name that the code page cannot hold exactly would otherwise
// arrive as a best-fit look-alike ("Ānna" as "Anna") or with '?' in it, and
// could switch another database.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct ServerName {
  std::string bytes;  // what the start request carries
  bool utf8 = false;  // the attach must then say that names are UTF-8
};

// utf8Name: the name as the user gave it. inCodePage: the same name in the
// client's code page, where it converts without loss (no best fit, no default
// character); nothing where it does not. The code page's bytes go where they
// exist, as they always have; otherwise the name goes in UTF-8. Throws
// EncodingError (core/service_buffers.h) for a name that even UTF-8 cannot
// carry exactly (a lone surrogate, kept only in the program's own form).
ServerName chooseServerName(std::string_view utf8Name, const std::optional<std::string>& inCodePage);

}  // namespace core
