/*
 * Checks two things: the two client library paths derived from a registered Firebird root, and the
 * extra lines a load failure gets once the registry has been asked. The path cases show that only
 * a root naming a full path (with a drive and a separator, or a UNC share) gives candidates, the
 * root itself first and then its bin folder. The reason cases pass a registry whose fields are
 * read as this bitness's root, the other bitness's root and the load results for the root's files.
 * Each expected text is the shared first line plus lines joined by CRLF.
 */
#include "core/firebird_registry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

using core::ImageMachine;

// An empty expected list means the root is not used.
struct FilesCase {
  std::string name;
  std::string root;
  std::vector<std::string> expected;
};

using testdata::PrintTo;

class RegisteredClientFilesTest : public ::testing::TestWithParam<FilesCase> {};

// Whether the root ends in a separator, one is added only where it is missing: "D:\fb" gives
// "D:\fb\fbclient.dll", while "d:/fb/" keeps its slash and still gets "bin\" with a backslash.
TEST_P(RegisteredClientFilesTest, RootThenBin) {
  EXPECT_EQ(core::registeredClientFiles(GetParam().root), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisteredClientFilesTest,
    ::testing::Values(
        // Firebird's installer writes the root with its final backslash.
        FilesCase{"root_as_the_installer_writes_it",
                  "C:\\Program Files\\Firebird\\Firebird_3_0\\",
                  {"C:\\Program Files\\Firebird\\Firebird_3_0\\fbclient.dll",
                   "C:\\Program Files\\Firebird\\Firebird_3_0\\bin\\fbclient.dll"}},
        FilesCase{"root_without_final_separator", "D:\\fb", {"D:\\fb\\fbclient.dll", "D:\\fb\\bin\\fbclient.dll"}},
        FilesCase{"root_with_slash", "d:/fb/", {"d:/fb/fbclient.dll", "d:/fb/bin\\fbclient.dll"}},
        FilesCase{"drive_root", "C:\\", {"C:\\fbclient.dll", "C:\\bin\\fbclient.dll"}},
        FilesCase{"unc_share", "\\\\server\\fb", {"\\\\server\\fb\\fbclient.dll", "\\\\server\\fb\\bin\\fbclient.dll"}},
        // What a full path does not name would be found from the working directory.
        FilesCase{"nothing_registered", "", {}},
        FilesCase{"relative_folder", "Firebird\\", {}},
        FilesCase{"drive_relative", "C:Firebird", {}},
        FilesCase{"rooted_without_drive", "\\Firebird", {}},
        FilesCase{"drive_letter_only", "C:", {}}),
    testdata::ByNameField{});

// ---- the reason, with the registry asked after the names

const std::string kFirstLine =
    "Client-Bibliothek nicht ladbar: gds32.dll, fbclient.dll (gesucht neben dem Programm, in den Systemordnern und "
    "auf PATH, dann in Firebirds Installationsordner laut Registrierung)";
// The system's message for an image it cannot load, used for files of the wrong bitness.
const std::string kBadFormat = "Ungültige Win32-Anwendung.";

// A file that was not found: no path, no message, no known machine.
core::LibraryLoadFailure notThere(std::string name) { return {std::move(name), false, "", "", ImageMachine::Unknown}; }

// A found file named by its full path, which serves as both its name and its file.
core::LibraryLoadFailure there(std::string file, ImageMachine machine) {
  return {file, true, file, kBadFormat, machine};
}

// The program's bitness decides which zip program the text points to when the registered Firebird
// does not match it.
struct ReasonCase {
  std::string name;
  ImageMachine program;
  core::FirebirdRegistry registry;
  std::string expected;
};

class RegistryReasonTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(RegistryReasonTest, Words) {
  // The Windows search order with no package name. Neither of the two plain names was found, so
  // every line after the first comes from the registry.
  const core::LibrarySearch search{core::SearchPlaces::WindowsSearchOrder, "", GetParam().program};
  // The registry goes in by pointer; with an empty registry the expected text is the first line
  // alone.
  EXPECT_EQ(core::libraryLoadReason({notThere("gds32.dll"), notThere("fbclient.dll")}, search, &GetParam().registry),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryReasonTest,
    ::testing::Values(
        ReasonCase{"nothing_registered", ImageMachine::X64, {}, kFirstLine},
        ReasonCase{"registered_folder_without_client",
                   ImageMachine::X64,
                   {"C:\\FB\\", "", {notThere("C:\\FB\\fbclient.dll"), notThere("C:\\FB\\bin\\fbclient.dll")}},
                   kFirstLine + "\r\nRegistrierung: Firebird in C:\\FB\\, darin weder fbclient.dll noch bin\\fbclient.dll"},
        // A file there that would not load is named as any found file is.
        ReasonCase{"registered_client_of_the_other_bitness",
                   ImageMachine::X64,
                   {"C:\\FB\\", "", {notThere("C:\\FB\\fbclient.dll"), there("C:\\FB\\bin\\fbclient.dll", ImageMachine::X86)}},
                   kFirstLine + "\r\nC:\\FB\\bin\\fbclient.dll: " + kBadFormat +
                       "\r\n32-Bit-Bibliothek, aber 64-Bit-Programm: zu ihr passt i686\\kestrum-patch.exe aus dem "
                       "Zip-Archiv"},
        ReasonCase{"registered_relative_folder",
                   ImageMachine::X64,
                   {"Firebird", "", {}},
                   kFirstLine + "\r\nRegistrierung: Firebird in Firebird, kein vollständiger Pfad, daher nicht verwendet"},
        // Only the other bitness's view names an installation: its program of the zip.
        ReasonCase{"only_a_32_bit_firebird_for_the_64_bit_program",
                   ImageMachine::X64,
                   {"", "C:\\Program Files (x86)\\Firebird\\Firebird_3_0\\", {}},
                   kFirstLine +
                       "\r\nRegistrierung: nur ein 32-Bit-Firebird in C:\\Program Files (x86)\\Firebird\\Firebird_3_0\\, "
                       "aber 64-Bit-Programm: zu ihm passt i686\\kestrum-patch.exe aus dem Zip-Archiv"},
        ReasonCase{"only_a_64_bit_firebird_for_the_32_bit_program",
                   ImageMachine::X86,
                   {"", "C:\\Program Files\\Firebird\\Firebird_3_0\\", {}},
                   kFirstLine +
                       "\r\nRegistrierung: nur ein 64-Bit-Firebird in C:\\Program Files\\Firebird\\Firebird_3_0\\, "
                       "aber 32-Bit-Programm: zu ihm passt x86_64\\kestrum-patch.exe aus dem Zip-Archiv"}),
    testdata::ByNameField{});

}  // namespace
