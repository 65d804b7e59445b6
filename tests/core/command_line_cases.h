// The command lines that the splitting rules are tested with, shared by the
// narrow split's table and the check that the wide split agrees with it.
#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>
#include "support/case_name.h"

namespace testdata {

struct SplitCase {
  const char* name;
  std::string_view text;
  bool cp932;  // read in code page 932; otherwise in a single-byte code page (1252)
  std::vector<std::string> tokens;
};

using testdata::PrintTo;

inline const std::vector<SplitCase>& splitCases() {
  using namespace std::string_view_literals;
  static const std::vector<SplitCase> cases{
      {"Empty", "", false, {}},
      {"OnlySeparatorsAreAnEmptyProgramName", " \t\r\n", false, {""}},
      {"ProgramOnly", "prog", false, {"prog"}},
      {"LeadingBlanksEndAnEmptyProgramName", "  prog   a  ", false, {"", "prog", "a"}},
      {"TrailingBlanks", "prog   a  ", false, {"prog", "a"}},
      {"EveryControlCodeSeparates", "prog\ta\nb\x01" "c\x1f" "d\x7f", false, {"prog", "a", "b", "c", "d\x7f"}},
      {"HighBytesAreOrdinary", "prog \x80\xA0\xFF", false, {"prog", "\x80\xA0\xFF"}},
      {"EndsAtNul", "prog a\0b c"sv, false, {"prog", "a"}},
      {"QuotedProgramPath", R"("C:\Program Files\kp.exe" x)", false, {R"(C:\Program Files\kp.exe)", "x"}},
      {"UnquotedProgramPathBreaks", R"(C:\Program Files\kp.exe D:\x.dat)", false,
       {R"(C:\Program)", R"(Files\kp.exe)", R"(D:\x.dat)"}},
      {"EmptyQuotesAreNoToken", R"(prog "" "")", false, {"prog"}},
      {"EmptyQuotesAreAnEmptyProgramName", R"("" a.fdb)", false, {"", "a.fdb"}},
      {"EmptyProgramNameThenEmptyQuotes", R"("" "" a.fdb "")", false, {"", "a.fdb"}},
      {"LoneQuoteIsAnEmptyProgramName", R"(")", false, {""}},
      {"LoneQuoteAtEnd", R"(prog ")", false, {"prog"}},
      {"QuotedBlanksAreAToken", R"(prog "   ")", false, {"prog", "   "}},
      {"QuotesInsideAToken", R"(prog a"b c"d"e f")", false, {"prog", "ab cde f"}},
      {"DoubledQuotesAddNothing", R"(prog a""b)", false, {"prog", "ab"}},
      {"BackslashDoesNotEscape", R"(prog a\"b c" d)", false, {"prog", R"(a\b c)", "d"}},
      {"QuoteRunsToEnd", "prog \"a b\tc", false, {"prog", "a b\tc"}},
      {"UmlautsInAQuotedPath", "prog \"D:\\\xC4rger\\M\xFCller.fdb\"", false, {"prog", "D:\\\xC4rger\\M\xFCller.fdb"}},
      // A lead byte takes the next byte with it, even a quote or a blank.
      {"LeadByteSwallowsQuote", "prog \x81\"a b\"", true, {"prog", "\x81\"a", "b"}},
      {"SameBytesSingleByte", "prog \x81\"a b\"", false, {"prog", "\x81" "a b"}},
      {"LeadByteSwallowsBlank", "prog \x81 a", true, {"prog", "\x81 a"}},
      {"LeadByteAtEnd", "prog a\x81", true, {"prog", "a\x81"}},
      {"LeadByteBeforeNul", "prog a\x81\0b"sv, true, {"prog", "a\x81"}},
      // Second bytes 0x5C: a backslash's value inside a character.
      {"Cp932Path", "prog D:\\\x95\x5C\\\x83\x5C.dat", true, {"prog", "D:\\\x95\x5C\\\x83\x5C.dat"}},
      {"Cp932QuotedWithBlanks", "\"C:\\\x83\x5C \x95\x5C\\kp.exe\" \"D:\\\x95\x5C \x83\x5C\\a.fdb\" x", true,
       {"C:\\\x83\x5C \x95\x5C\\kp.exe", "D:\\\x95\x5C \x83\x5C\\a.fdb", "x"}},
  };
  return cases;
}

}  // namespace testdata
