/*
 * Checks three steps of reading a Firebird database's state: parsing the statistics service's
 * header listing into a read-only flag, a backup state and a replica mode; turning that state into
 * a one-line refusal before a switch; and judging a failed write from the headers read before and
 * after it. Each step is a parameterised table whose cases gtest names by their name field. The
 * header cases build on one fixed listing in which only the Attributes line changes, so each case
 * isolates how its words are read.
 */
#include "core/database_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

using core::BackupState;
using core::DatabaseState;
using core::ReplicaMode;
using testdata::PrintTo;

// The header page as Firebird 3's statistics service gives it (fbsvcmgr
// action_db_stats sts_hdr_pages), line for line, with the Attributes line
// left to each case.
std::vector<std::string> headerWith(const std::string& attributesLine) {
  // Seventeen lines with the Attributes line at index 11, between the dialect and the blank line.
  // The other lines keep their trailing blanks and tabs, so the parser has to find its line among
  // them as given.
  return {" ",
          "Database \"/srv/db/base.fdb\" ",
          "Gstat execution time Tue Dec 15 01:24:23 2026 ",
          " ",
          "Database header page information: ",
          "\tFlags\t\t\t0 ",
          "\tGeneration\t\t6 ",
          "\tPage size\t\t8192 ",
          "\tODS version\t\t12.0 ",
          "\tShadow count\t\t0 ",
          "\tDatabase dialect\t3 ",
          attributesLine,
          " ",
          "    Variable header data: ",
          "\t*END* ",
          "Gstat completion time Tue Dec 15 01:24:23 2026 ",
          " "};
}

// An empty expectation means no state may be read at all: with no output, with no header page, or
// when the only line starting with "Attributes" goes on with more letters.
struct HeaderCase {
  const char* name;
  std::vector<std::string> lines;
  std::optional<DatabaseState> expected;
};

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, State) {
  // The whole listing goes in at once; the test never says which line the parser picks.
  const std::optional<DatabaseState> state = core::databaseStateFromHeader(GetParam().lines);
  // ASSERT ends the case when only one side has a value, so the dereferences below run only when
  // both are set.
  ASSERT_EQ(state.has_value(), GetParam().expected.has_value());
  if (!state) return;
  // The three fields are compared one by one, so a failure names the field that differs.
  EXPECT_EQ(state->readOnly, GetParam().expected->readOnly);
  EXPECT_EQ(state->backup, GetParam().expected->backup);
  EXPECT_EQ(state->replica, GetParam().expected->replica);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderTest,
    ::testing::Values(
        HeaderCase{"Fresh", headerWith("\tAttributes\t\tforce write "), DatabaseState{false, BackupState::Normal}},
        // gfix -write async leaves the line with no word at all.
        HeaderCase{"NoAttributes", headerWith("\tAttributes\t\t "), DatabaseState{false, BackupState::Normal}},
        HeaderCase{"ReadOnly", headerWith("\tAttributes\t\tforce write, read only "),
                   DatabaseState{true, BackupState::Normal}},
        HeaderCase{"ShutdownReadOnly", headerWith("\tAttributes\t\tforce write, single-user maintenance, read only "),
                   DatabaseState{true, BackupState::Normal}},
        HeaderCase{"BackupLock", headerWith("\tAttributes\t\tforce write, backup lock "),
                   DatabaseState{false, BackupState::Locked}},
        HeaderCase{"BackupMerge", headerWith("\tAttributes\t\tforce write, read only, backup merge"),
                   DatabaseState{true, BackupState::Merging}},
        HeaderCase{"WrongBackupState", headerWith("\tAttributes\t\twrong backup state 3"),
                   DatabaseState{false, BackupState::Unknown}},
        // Firebird 4's replicas; "read-only replica" is no read-only database.
        HeaderCase{"ReadOnlyReplica", headerWith("\tAttributes\t\tforce write, read-only replica"),
                   DatabaseState{false, BackupState::Normal, ReplicaMode::ReadOnly}},
        HeaderCase{"ReadWriteReplica", headerWith("\tAttributes\t\tforce write, read-write replica"),
                   DatabaseState{false, BackupState::Normal, ReplicaMode::ReadWrite}},
        HeaderCase{"ReadOnlyAndReplica", headerWith("\tAttributes\t\tforce write, read only, read-only replica"),
                   DatabaseState{true, BackupState::Normal, ReplicaMode::ReadOnly}},
        // Words that merely contain another's are not it.
        HeaderCase{"NotQuiteReadOnly", headerWith("\tAttributes\t\tread only replica, no backup lock"),
                   DatabaseState{false, BackupState::Normal}},
        HeaderCase{"AnotherLineOfTheSameStart", {"\tAttributesX\t\tread only"}, std::nullopt},
        HeaderCase{"NoHeaderPage", {"Database \"/srv/db/base.fdb\" ", "Gstat completion time"}, std::nullopt},
        HeaderCase{"NoOutput", {}, std::nullopt}),
    testdata::ByNameField{});

// A null mentions means the state must give an empty refusal. Otherwise both mentions and remedy
// must appear in the text.
struct RefusalCase {
  const char* name;
  BackupState backup;
  ReplicaMode replica;
  const char* mentions;  // nullptr: no refusal
  const char* remedy;
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, OnlyWhereTheSwitchWouldLeaveATrap) {
  // Each case runs with readOnly both false and true, so the refusal may depend only on the backup
  // state and the replica mode.
  for (const bool readOnly : {false, true}) {
    const std::string refusal = core::switchRefusal(DatabaseState{readOnly, GetParam().backup, GetParam().replica});
    if (GetParam().mentions == nullptr) {
      EXPECT_EQ(refusal, "");
      continue;
    }
    // What holds the database, and what ends it.
    EXPECT_NE(refusal.find(GetParam().mentions), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(GetParam().remedy), std::string::npos) << refusal;
    // The refusal must be a single line.
    EXPECT_EQ(refusal.find('\n'), std::string::npos) << "one line";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusalTest,
                         ::testing::Values(
                             RefusalCase{"Normal", BackupState::Normal, ReplicaMode::None, nullptr, nullptr},
                             RefusalCase{"Locked", BackupState::Locked, ReplicaMode::None,
                                         "Sicherung als Dateikopie l\xC3\xA4uft (nbackup, backup lock)",
                                         "nach nbackup -N"},
                             RefusalCase{"Merging", BackupState::Merging, ReplicaMode::None,
                                         "Sicherung als Dateikopie wird noch zusammengef\xC3\xBChrt "
                                         "(nbackup, backup merge)",
                                         "nach nbackup -N"},
                             RefusalCase{"Unknown", BackupState::Unknown, ReplicaMode::None, "unbekannt",
                                         "nach nbackup -N"},
                             RefusalCase{"ReadOnlyReplica", BackupState::Normal, ReplicaMode::ReadOnly,
                                         "Replikat (read-only replica)", "gfix -replica none"},
                             RefusalCase{"ReadWriteReplica", BackupState::Normal, ReplicaMode::ReadWrite,
                                         "Replikat (read-write replica)", "gfix -replica none"},
                             // The backup is the first thing to end.
                             RefusalCase{"LockedReplica", BackupState::Locked, ReplicaMode::ReadOnly, "backup lock",
                                         "nach nbackup -N"}),
                         testdata::ByNameField{});

// Taken from core so that the test uses the same code the function compares against; the second
// code is the other failure these cases pass in.
constexpr long kReadOnlyDatabase = core::kReadOnlyDatabase;
constexpr long kObjectInUse = 335544453;  // isc_obj_in_use: another attachment holds the database

// The replica mode is left to its default in both, so these two differ only in readOnly.
const DatabaseState kWritable{false, BackupState::Normal};
const DatabaseState kReadOnly{true, BackupState::Normal};

// An empty before or after stands for a header that could not be read at that point.
struct AfterRefusalCase {
  const char* name;
  std::optional<DatabaseState> before;
  std::optional<DatabaseState> after;
  long errorCode;
  const char* mentions;  // nullptr: the failure stands
};

class AfterRefusalTest : public ::testing::TestWithParam<AfterRefusalCase> {};

TEST_P(AfterRefusalTest, ReadOnlyByTheHeaderAfterwards) {
  const AfterRefusalCase& c = GetParam();
  const std::optional<std::string> line = core::readOnlyAfterRefusal(c.before, c.after, c.errorCode);
  if (c.mentions == nullptr) {
    // gtest streams *line only when the expectation fails, which is only when line holds a value,
    // so the dereference never meets an empty optional.
    EXPECT_FALSE(line.has_value()) << *line;
    return;
  }
  ASSERT_TRUE(line.has_value());
  // Every accepted line must contain "schreibgeschützt", written as UTF-8 bytes, and the case's
  // own words. A read-only error with a read-only header afterwards gives "Schattendatei" whatever
  // was read before. Another error gives "war schon" if the header was read-only before and
  // "trotzdem" if it was writable.
  EXPECT_NE(line->find("schreibgesch\xC3\xBCtzt"), std::string::npos) << *line;
  EXPECT_NE(line->find(c.mentions), std::string::npos) << *line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AfterRefusalTest,
    ::testing::Values(
        // The shadow's header refused the write after the database's own.
        AfterRefusalCase{"Shadow", kWritable, kReadOnly, kReadOnlyDatabase, "Schattendatei"},
        AfterRefusalCase{"ShadowAgain", kReadOnly, kReadOnly, kReadOnlyDatabase, "Schattendatei"},
        AfterRefusalCase{"ShadowNothingReadBefore", std::nullopt, kReadOnly, kReadOnlyDatabase, "Schattendatei"},
        AfterRefusalCase{"AlreadyReadOnlyAndHeldOpen", kReadOnly, kReadOnly, kObjectInUse, "war schon"},
        AfterRefusalCase{"ReadOnlySomehow", kWritable, kReadOnly, kObjectInUse, "trotzdem"},
        // The failure stands wherever the header does not say read-only.
        AfterRefusalCase{"HeldOpen", kWritable, kWritable, kObjectInUse, nullptr},
        AfterRefusalCase{"NothingReadAfterwards", kReadOnly, std::nullopt, kObjectInUse, nullptr},
        AfterRefusalCase{"NothingReadAtAll", std::nullopt, std::nullopt, kReadOnlyDatabase, nullptr},
        AfterRefusalCase{"WritableAfterAReadOnlyError", kWritable, kWritable, kReadOnlyDatabase, nullptr}),
    testdata::ByNameField{});

}  // namespace
