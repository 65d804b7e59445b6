// The character type: UTF-8 where none is set or a missing UTF-8 one is named.
#include "core/locale_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

struct LocaleCase {
  std::string name;
  core::LocaleEnvironment found;
  std::optional<std::string> expected;
};

using testdata::PrintTo;

class CharacterType : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CharacterType, Utf8WhereNoneOrAMissingUtf8OneIsNamed) {
  EXPECT_EQ(core::characterTypeLocaleToSet(GetParam().found), GetParam().expected);
}

constexpr bool kLoads = true;
constexpr bool kMissing = false;

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterType,
    ::testing::Values(
        // Nothing named: UTF-8, whatever the system has.
        LocaleCase{"nothing_set", {"", "", "", kLoads}, "C.UTF-8"},
        // A locale the system has is the user's.
        LocaleCase{"lang_set", {"", "", "de_DE.UTF-8", kLoads}, std::nullopt},
        LocaleCase{"plain_c_chosen_by_the_user", {"", "", "C", kLoads}, std::nullopt},
        LocaleCase{"lc_ctype_set", {"", "en_US.ISO-8859-1", "", kLoads}, std::nullopt},
        LocaleCase{"lc_all_set", {"POSIX", "", "", kLoads}, std::nullopt},
        // A UTF-8 locale named but missing here, however it is spelt and
        // whichever variable names it.
        LocaleCase{"missing_utf8_lang", {"", "", "de_DE.UTF-8", kMissing}, "C.UTF-8"},
        LocaleCase{"missing_utf8_spelt_utf8", {"", "", "de_DE.utf8", kMissing}, "C.UTF-8"},
        LocaleCase{"missing_utf8_with_modifier", {"", "", "de_AT.UTF-8@euro", kMissing}, "C.UTF-8"},
        LocaleCase{"missing_utf8_lc_ctype", {"", "de_DE.UTF-8", "", kMissing}, "C.UTF-8"},
        LocaleCase{"missing_utf8_lc_all", {"de_DE.UTF-8", "", "", kMissing}, "C.UTF-8"},
        // LC_CTYPE outranks LANG: the one in force is missing and not UTF-8.
        LocaleCase{"lc_ctype_outranks_lang", {"", "de_DE.ISO-8859-1", "de_DE.UTF-8", kMissing}, std::nullopt},
        // Other missing locales stay as they are: the user chose a
        // character set that UTF-8 would not honour.
        LocaleCase{"missing_latin1", {"", "", "de_DE.ISO-8859-1", kMissing}, std::nullopt},
        LocaleCase{"missing_without_codeset", {"", "", "de_DE", kMissing}, std::nullopt},
        LocaleCase{"missing_utf16_is_not_utf8", {"", "", "xx_XX.UTF-16", kMissing}, std::nullopt}),
    testdata::ByNameField());

}  // namespace
