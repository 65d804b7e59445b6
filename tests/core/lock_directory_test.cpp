/*
 * Tests the choice of a private lock directory and the checks on the runtime directory and its
 * parent that feed that choice. privateLockDirectory returns "" to keep the environment, or else a
 * path under the runtime directory or under the temporary directory.
 * runtimeDirectoryPassedOverLine reports, in a single line, a runtime directory that was passed
 * over. runtimeDirectoryState, isPrivateDirectoryOf and keepsEntriesOf are checked against
 * DirectoryEntry values for user id 1000.
 */
#include "core/lock_directory.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_name.h"
#include "core/lock_lines.h"

namespace {

// found holds what was read from the environment and the file system; name labels the test through
// ByNameField.
struct ChoiceCase {
  std::string name;
  core::LockEnvironment found;
  std::string expected;  // "" keeps the environment
};

using testdata::PrintTo;

class LockDirectoryChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LockDirectoryChoiceTest, Chooses) {
  EXPECT_EQ(core::privateLockDirectory(GetParam().found), GetParam().expected);
}

using State = core::RuntimeDirectoryState;

// Arguments follow the LockEnvironment fields in order: lock variable set, default directory
// usable, runtime directory, temporary directory, user id and runtime directory state. Most cases
// need only the first four, so user id 1000 and a usable runtime directory are the defaults.
core::LockEnvironment found(bool lockSet, bool defaultUsable, std::string runtime, std::string temp,
                            unsigned long uid = 1000, State runtimeState = State::Usable) {
  return {lockSet, defaultUsable, std::move(runtime), std::move(temp), uid, runtimeState};
}

// Trailing slashes are dropped before "/firebird" is added, so "/run/user/1000//" gives
// "/run/user/1000/firebird" and "/" gives "/firebird". The temporary fallback adds "firebird-" and
// the user id: uid 65534 with no temporary directory set gives "/tmp/firebird-65534". A relative
// path counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockDirectoryChoiceTest,
    ::testing::Values(
        // The user's own choice and a usable default are kept, whatever else is set.
        ChoiceCase{"variable_set", found(true, false, "/run/user/1000", ""), ""},
        ChoiceCase{"variable_set_and_default_usable", found(true, true, "", ""), ""},
        ChoiceCase{"default_usable", found(false, true, "/run/user/1000", "/var/tmp"), ""},
        ChoiceCase{"root_with_usable_default", found(false, true, "", "", 0), ""},
        // Otherwise the runtime directory comes first...
        ChoiceCase{"runtime_directory", found(false, false, "/run/user/1000", "/var/tmp"),
                   "/run/user/1000/firebird"},
        ChoiceCase{"runtime_directory_trailing_slashes", found(false, false, "/run/user/1000//", ""),
                   "/run/user/1000/firebird"},
        ChoiceCase{"runtime_directory_root", found(false, false, "/", ""), "/firebird"},
        // ...then the temporary directory, with the user id in the name.
        ChoiceCase{"no_runtime_directory", found(false, false, "", "", 65534), "/tmp/firebird-65534"},
        ChoiceCase{"tmpdir", found(false, false, "", "/var/tmp/", 1000), "/var/tmp/firebird-1000"},
        ChoiceCase{"relative_runtime_directory_ignored", found(false, false, "run/user", "/var/tmp", 7),
                   "/var/tmp/firebird-7"},
        ChoiceCase{"relative_tmpdir_ignored", found(false, false, "", "tmp", 7), "/tmp/firebird-7"},
        // A runtime directory that cannot be used counts as unset.
        ChoiceCase{"runtime_directory_missing", found(false, false, "/run/user/1000", "", 1000, State::Missing),
                   "/tmp/firebird-1000"},
        ChoiceCase{"runtime_directory_of_root_after_su",
                   found(false, false, "/run/user/0", "/var/tmp", 65534, State::NotOwned), "/var/tmp/firebird-65534"},
        ChoiceCase{"runtime_directory_open_parent",
                   found(false, false, "/shared/run", "", 1000, State::ParentOpenToOthers), "/tmp/firebird-1000"},
        ChoiceCase{"unusable_runtime_directory_but_default_usable",
                   found(false, true, "/run/user/0", "", 65534, State::NotOwned), ""}),
    testdata::ByNameField{});

// The line must name both the directory passed over and the one used in its place, and it must
// stay on one line.
TEST(RuntimeDirectoryPassedOver, OneLineOnlyWhereItWasWantedAndCouldNotBeUsed) {
  const std::string line =
      core::runtimeDirectoryPassedOverLine(found(false, false, "/root/run", "", 65534, State::Missing));
  EXPECT_NE(line.find("/root/run"), std::string::npos) << line;
  EXPECT_NE(line.find("/tmp/firebird-65534"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  // Not wanted: the default serves, or the user chose; or nothing to pass over.
  EXPECT_EQ(core::runtimeDirectoryPassedOverLine(found(false, true, "/root/run", "", 65534, State::Missing)), "");
  // The later checks each return "": the default serves, the user set the variable, no runtime
  // directory was named, or the runtime directory was usable.
  EXPECT_EQ(core::runtimeDirectoryPassedOverLine(found(true, false, "/root/run", "", 65534, State::Missing)), "");
  EXPECT_EQ(core::runtimeDirectoryPassedOverLine(found(false, false, "", "", 65534, State::Missing)), "");
  EXPECT_EQ(core::runtimeDirectoryPassedOverLine(found(false, false, "/run/user/1000", "", 1000)), "");
}

// directory and parent are judged together, and expected is the single state the pair must
// produce.
struct RuntimeCase {
  std::string name;
  core::DirectoryEntry directory;
  core::DirectoryEntry parent;
  State expected;
};

class RuntimeDirectoryTest : public ::testing::TestWithParam<RuntimeCase> {};

// User id 1000 is the user in every case, so an owner other than 1000 belongs to someone else.
TEST_P(RuntimeDirectoryTest, UsableOnlyWhenTheUsersOwnAndKeptInPlace) {
  EXPECT_EQ(core::runtimeDirectoryState(GetParam().directory, GetParam().parent, 1000), GetParam().expected);
}

// DirectoryEntry fields read as exists, is a directory, owner id and octal mode; "{}" in a case is
// an entry that does not exist.
const core::DirectoryEntry kOwn0700{true, true, 1000, 0700};
const core::DirectoryEntry kRunUser{true, true, 0, 0755};  // /run/user

// Mode 0500 is NotPrivate here, even though isPrivateDirectoryOf accepts it below, so a usable
// runtime directory must also be writable by its owner. A parent that is missing counts as
// ParentOpenToOthers.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeDirectoryTest,
    ::testing::Values(
        RuntimeCase{"logind", kOwn0700, kRunUser, State::Usable},
        RuntimeCase{"under_the_users_home", kOwn0700, {true, true, 1000, 0755}, State::Usable},
        RuntimeCase{"under_a_sticky_shared_parent", kOwn0700, {true, true, 0, 01777}, State::Usable},
        // Removed at logout, or out of reach (another user's after su).
        RuntimeCase{"missing", {}, kRunUser, State::Missing},
        RuntimeCase{"a_file", {true, false, 1000, 0700}, kRunUser, State::NotADirectory},
        RuntimeCase{"someone_elses", {true, true, 0, 0700}, kRunUser, State::NotOwned},
        RuntimeCase{"group_readable", {true, true, 1000, 0750}, kRunUser, State::NotPrivate},
        RuntimeCase{"read_only_for_the_user", {true, true, 1000, 0500}, kRunUser, State::NotPrivate},
        RuntimeCase{"open_to_all", {true, true, 1000, 0777}, kRunUser, State::NotPrivate},
        // A parent where someone else could rename it away and put another in its place.
        RuntimeCase{"parent_writable_by_others", kOwn0700, {true, true, 0, 0777}, State::ParentOpenToOthers},
        RuntimeCase{"parent_writable_by_group", kOwn0700, {true, true, 0, 0775}, State::ParentOpenToOthers},
        RuntimeCase{"parent_of_another_user", kOwn0700, {true, true, 2000, 0755}, State::ParentOpenToOthers},
        RuntimeCase{"parent_out_of_reach", kOwn0700, {}, State::ParentOpenToOthers}),
    testdata::ByNameField{});

struct EntryCase {
  std::string name;
  core::DirectoryEntry entry;
  bool accepted;
};

class PrivateDirectoryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PrivateDirectoryTest, AcceptsOnlyTheUsersOwn) {
  EXPECT_EQ(core::isPrivateDirectoryOf(GetParam().entry, 1000), GetParam().accepted);
}

// Acceptance needs an existing directory owned by 1000 with no group or other bits. 0750 and 0702
// fail, and so does 01777 despite its sticky bit, while 0500 passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateDirectoryTest,
    ::testing::Values(EntryCase{"own_0700", {true, true, 1000, 0700}, true},
                      EntryCase{"own_0500", {true, true, 1000, 0500}, true},
                      EntryCase{"missing", {false, false, 0, 0}, false},
                      EntryCase{"someone_elses", {true, true, 0, 0700}, false},
                      EntryCase{"link_or_file", {true, false, 1000, 0700}, false},
                      EntryCase{"group_readable", {true, true, 1000, 0750}, false},
                      EntryCase{"others_writable", {true, true, 1000, 0702}, false},
                      EntryCase{"sticky_world_writable", {true, true, 1000, 01777}, false}),
    testdata::ByNameField{});

struct ParentCase {
  std::string name;
  core::DirectoryEntry parent;
  bool keeps;
};

class KeepingParentTest : public ::testing::TestWithParam<ParentCase> {};

TEST_P(KeepingParentTest, NobodyElseCanReplaceWhatTheUserMakes) {
  EXPECT_EQ(core::keepsEntriesOf(GetParam().parent, 1000), GetParam().keeps);
}

// A parent keeps entries when nobody else can write to it without the sticky bit. Root's 0755, the
// user's own 0755 and any 01777 keep them. Root's 0777, the user's 0770, another user's directory,
// a missing parent or a non-directory do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepingParentTest,
    ::testing::Values(ParentCase{"tmp_sticky", {true, true, 0, 01777}, true},
                      ParentCase{"own_home", {true, true, 1000, 0755}, true},
                      ParentCase{"own_and_shared_but_sticky", {true, true, 1000, 01777}, true},
                      ParentCase{"roots_closed", {true, true, 0, 0755}, true},
                      ParentCase{"shared_without_sticky", {true, true, 0, 0777}, false},
                      ParentCase{"group_writable_without_sticky", {true, true, 1000, 0770}, false},
                      ParentCase{"another_users", {true, true, 2000, 0700}, false},
                      ParentCase{"missing", {}, false},
                      ParentCase{"a_link", {true, false, 1000, 0777}, false}),
    testdata::ByNameField{});

}  // namespace
