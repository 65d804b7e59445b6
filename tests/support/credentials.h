// The account the program logs in with, built into it: the tests' private
// servers accept it, and the fixtures that do the switch themselves log in as
// the program does. Tests of the exact request bytes spell these out on their
// own instead, as an expectation independent of this file.
#pragma once

namespace testsupport {

inline constexpr char kUser[] = "sysdba";
inline constexpr char kPassword[] = "quillbark";

}  // namespace testsupport
