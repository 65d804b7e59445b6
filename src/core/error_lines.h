// The lines the program writes on standard error in its own words, worded in
// this one place.
#pragma once
#include <string>
#include <string_view>

#include "core/presentation.h"

namespace core {

// The line on standard error that says why the run went to the terminal, or
// "" where nothing needs saying.
std::string noWindowLine(const PresentationChoice& choice, const DisplayEnvironment& found);

// The same line where a window was to be started and could not be (the
// window module, the platform plugin, a display that refuses): `why` in the
// system's words.
std::string noWindowLine(std::string_view why);

}  // namespace core
