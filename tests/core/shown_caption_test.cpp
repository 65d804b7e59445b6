// What a caption shows once its underline markers are taken out.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_name.h"
#include "core/shown_caption.h"

namespace {

struct CaptionCase {
  std::string name;
  std::string caption;
  std::string shown;
};

using testdata::PrintTo;

class ShownCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ShownCaption, DropsTheMarkersAndKeepsWhatTheyMark) {
  EXPECT_EQ(core::shownCaption(GetParam().caption), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShownCaption,
    ::testing::Values(CaptionCase{"empty", "", ""},
                      CaptionCase{"no_marker", "garbage.fdb NICHT KORRIGIERT", "garbage.fdb NICHT KORRIGIERT"},
                      CaptionCase{"marker_inside", "a&b.fdb", "ab.fdb"},
                      CaptionCase{"marker_first", "&OK", "OK"},
                      CaptionCase{"marker_last", "ab&", "ab"},
                      CaptionCase{"marker_alone", "&", ""},
                      CaptionCase{"doubled", "a&&b.fdb", "a&b.fdb"},
                      CaptionCase{"doubled_alone", "&&", "&"},
                      CaptionCase{"tripled", "&&&x", "&x"},
                      CaptionCase{"quadrupled", "&&&&", "&&"},
                      CaptionCase{"marker_then_space", "a& b", "a b"},
                      CaptionCase{"several_markers", "/tmp/&a/b&&c/", "/tmp/a/b&c/"},
                      // Bytes of a multi-byte character pass untouched, the marker before one included.
                      CaptionCase{"before_utf8", "Gr&\xc3\xb6\xc3\x9f" "e", "Gr\xc3\xb6\xc3\x9f" "e"}),
    testdata::ByNameField{});

}  // namespace
