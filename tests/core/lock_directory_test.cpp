#include "core/lock_directory.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "case_name.h"

namespace {

struct ChoiceCase {
  std::string name;
  core::LockEnvironment found;
  std::string expected;  // "" keeps the environment
};

void PrintTo(const ChoiceCase& t, std::ostream* os) { *os << t.name; }

class LockDirectoryChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LockDirectoryChoiceTest, Chooses) {
  EXPECT_EQ(core::privateLockDirectory(GetParam().found), GetParam().expected);
}

core::LockEnvironment found(bool lockSet, bool defaultUsable, std::string runtime, std::string temp,
                            unsigned long uid = 1000) {
  return {lockSet, defaultUsable, std::move(runtime), std::move(temp), uid};
}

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
        ChoiceCase{"relative_tmpdir_ignored", found(false, false, "", "tmp", 7), "/tmp/firebird-7"}),
    testdata::ByNameField{});

struct EntryCase {
  std::string name;
  core::DirectoryEntry entry;
  bool accepted;
};

void PrintTo(const EntryCase& t, std::ostream* os) { *os << t.name; }

class PrivateDirectoryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PrivateDirectoryTest, AcceptsOnlyTheUsersOwn) {
  EXPECT_EQ(core::isPrivateDirectoryOf(GetParam().entry, 1000), GetParam().accepted);
}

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

}  // namespace
