/*
 * Checks how a client library's failure to load is explained. The file's PE header is read for its
 * machine type, and each failed name turns into lines under a first line that lists the names and
 * the places searched. The Windows cases add a line for a found file and its message, and another
 * when its bitness or processor differs from the program's. The Linux cases decide from dlerror's
 * words whether the loader found a file, and name the package when none was there. Helper builders
 * make the load results from the name, whether it was found, the file, the message and the
 * machine.
 */
#include "core/library_load_failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

using core::ImageMachine;

// The first bytes of a file: "MZ", the PE header's offset at 0x3C, and there
// the signature and the Machine field.
std::string peHead(std::uint16_t machine, std::uint32_t offset = 0x80, std::size_t size = 0x200) {
  // A zero-filled buffer of the given size stands for the first bytes read from a file.
  std::string head(size, '\0');
  head[0] = 'M';
  head[1] = 'Z';
  // The header's offset is written little-endian into the four bytes at 0x3C.
  for (std::size_t i = 0; i < 4; ++i) head[0x3C + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
  // The signature and the two-byte Machine field are written only when all six bytes fit. With the
  // default size of 0x200, an offset of 0x200-6 still fits and 0x200-5 leaves the buffer with no
  // signature.
  if (offset + 6 <= size) {
    // The string is built with an explicit length of 4, because the literal stops at its first
    // NUL.
    head.replace(offset, 4, std::string("PE\0\0", 4));
    // Machine is stored little-endian: 0x8664 is written as 0x64, then 0x86.
    head[offset + 4] = static_cast<char>(machine & 0xFF);
    head[offset + 5] = static_cast<char>(machine >> 8);
  }
  return head;
}

struct MachineCase {
  std::string name;
  std::string head;
  ImageMachine expected;
};

using testdata::PrintTo;

class PeMachineTest : public ::testing::TestWithParam<MachineCase> {};

// Each head yields X86 for 0x014C, X64 for 0x8664, Other for another known machine, and Unknown
// wherever the header cannot be read or its value is 0.
TEST_P(PeMachineTest, Classifies) { EXPECT_EQ(core::peImageMachine(GetParam().head), GetParam().expected); }

std::string withoutSignature() {
  // Replaces the 'P' of the signature at the default offset 0x80, so only the signature is wrong.
  std::string head = peHead(0x014C);
  head[0x80] = 'N';
  return head;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeMachineTest,
    ::testing::Values(MachineCase{"i386", peHead(0x014C), ImageMachine::X86},
                      MachineCase{"amd64", peHead(0x8664), ImageMachine::X64},
                      MachineCase{"arm64", peHead(0xAA64), ImageMachine::Other},
                      MachineCase{"machine_unknown", peHead(0), ImageMachine::Unknown},
                      // The header right at the end of the bytes read, and one byte past them.
                      MachineCase{"header_at_the_end", peHead(0x8664, 0x200 - 6), ImageMachine::X64},
                      MachineCase{"header_beyond_the_bytes", peHead(0x8664, 0x200 - 5), ImageMachine::Unknown},
                      MachineCase{"offset_far_beyond", peHead(0x8664, 0xFFFFFFF0), ImageMachine::Unknown},
                      MachineCase{"no_pe_signature", withoutSignature(), ImageMachine::Unknown},
                      MachineCase{"elf_file", "\x7F" "ELF" + std::string(60, '\x02'), ImageMachine::Unknown},
                      MachineCase{"empty_file", "", ImageMachine::Unknown},
                      MachineCase{"dos_header_cut_short", peHead(0x014C).substr(0, 0x3E), ImageMachine::Unknown}),
    testdata::ByNameField{});

// ---- the reason

const std::string kWindowsFirstLine =
    "Client-Bibliothek nicht ladbar: gds32.dll, fbclient.dll (gesucht neben dem Programm, in den "
    "Systemordnern und auf PATH)";
// On Linux the dynamic loader does the searching, so its places are named instead of Windows'
// search order.
const std::string kLinuxFirstLine =
    "Client-Bibliothek nicht ladbar: libfbclient.so.2, libfbclient.so (gesucht über LD_LIBRARY_PATH und in "
    "den Bibliotheksordnern des Systems)";

const core::LibrarySearch kWindows64{core::SearchPlaces::WindowsSearchOrder, "", ImageMachine::X64};
const core::LibrarySearch kWindows32{core::SearchPlaces::WindowsSearchOrder, "", ImageMachine::X86};
// This search's second field, libfbclient2, is the name given as the package in the "none there"
// line.
const core::LibrarySearch kLinux{core::SearchPlaces::DynamicLoader, "libfbclient2", ImageMachine::Unknown};

// Not found, with an optional message from the system.
core::LibraryLoadFailure absent(std::string name, std::string message = "") {
  return {std::move(name), false, "", std::move(message), ImageMachine::Unknown};
}

// Found at a known path with the system's message and the machine read from its header.
core::LibraryLoadFailure windowsFile(std::string name, std::string file, std::string message, ImageMachine machine) {
  return {std::move(name), true, std::move(file), std::move(message), machine};
}

// Found by the loader's own words, with no path and no machine known.
core::LibraryLoadFailure loaderSaid(std::string name, std::string message) {
  return {std::move(name), true, "", std::move(message), ImageMachine::Unknown};
}

struct ReasonCase {
  std::string name;
  std::vector<core::LibraryLoadFailure> failures;
  core::LibrarySearch search;
  std::string expected;
};

class LoadReasonTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(LoadReasonTest, Words) {
  // No registry is passed here, so the Windows first line ends without the registry's place.
  EXPECT_EQ(core::libraryLoadReason(GetParam().failures, GetParam().search), GetParam().expected);
}

const std::string kBadFormat = "Ungültige Win32-Anwendung.";

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadReasonTest,
    ::testing::Values(
        // Nothing found anywhere: the names and places as they always were;
        // the system's "not found" adds nothing.
        ReasonCase{"windows_none_found",
                   {absent("gds32.dll", "Modul nicht gefunden."), absent("fbclient.dll", "Modul nicht gefunden.")},
                   kWindows64,
                   kWindowsFirstLine},
        ReasonCase{"full_paths_name_their_places", {absent("/opt/a.so"), absent("/opt/b.so")}, {},
                   "Client-Bibliothek nicht ladbar: /opt/a.so, /opt/b.so"},
        // The other bitness, either way, names the program of the zip that fits the library.
        ReasonCase{"windows_32_bit_library_for_64_bit_program",
                   {windowsFile("gds32.dll", "C:\\kp\\gds32.dll", kBadFormat, ImageMachine::X86),
                    absent("fbclient.dll")},
                   kWindows64,
                   kWindowsFirstLine + "\r\nC:\\kp\\gds32.dll: " + kBadFormat +
                       "\r\n32-Bit-Bibliothek, aber 64-Bit-Programm: zu ihr passt i686\\kestrum-patch.exe aus dem "
                       "Zip-Archiv"},
        ReasonCase{"windows_64_bit_library_for_32_bit_program",
                   {absent("gds32.dll"),
                    windowsFile("fbclient.dll", "C:\\Firebird\\fbclient.dll", kBadFormat, ImageMachine::X64)},
                   kWindows32,
                   kWindowsFirstLine + "\r\nC:\\Firebird\\fbclient.dll: " + kBadFormat +
                       "\r\n64-Bit-Bibliothek, aber 32-Bit-Programm: zu ihr passt x86_64\\kestrum-patch.exe aus "
                       "dem Zip-Archiv"},
        ReasonCase{"windows_other_processor",
                   {windowsFile("gds32.dll", "C:\\kp\\gds32.dll", kBadFormat, ImageMachine::Other),
                    absent("fbclient.dll")},
                   kWindows64,
                   kWindowsFirstLine + "\r\nC:\\kp\\gds32.dll: " + kBadFormat +
                       "\r\nfür einen anderen Prozessor gebaut als das Programm"},
        // A file of the program's own bitness, or one whose header says
        // nothing, failed for another reason: the system's words alone.
        ReasonCase{"windows_same_bitness_each_file_named",
                   {windowsFile("gds32.dll", "C:\\kp\\gds32.dll", "Modul nicht gefunden.", ImageMachine::X64),
                    windowsFile("fbclient.dll", "C:\\fb\\fbclient.dll", kBadFormat, ImageMachine::Unknown)},
                   kWindows64,
                   kWindowsFirstLine + "\r\nC:\\kp\\gds32.dll: Modul nicht gefunden.\r\nC:\\fb\\fbclient.dll: " +
                       kBadFormat},
        // Linux: the loader's message names the file it found...
        ReasonCase{"linux_file_too_short",
                   {loaderSaid("libfbclient.so.2", "/opt/fb/libfbclient.so.2: file too short"),
                    absent("libfbclient.so",
                           "libfbclient.so: cannot open shared object file: No such file or directory")},
                   kLinux,
                   kLinuxFirstLine + "\r\n/opt/fb/libfbclient.so.2: file too short"},
        // ...or only a dependency of it, and then the name says whose.
        ReasonCase{"linux_dependency_missing",
                   {loaderSaid("libfbclient.so.2",
                               "libtommath.so.1: cannot open shared object file: No such file or directory"),
                    absent("libfbclient.so")},
                   kLinux,
                   kLinuxFirstLine +
                       "\r\nlibfbclient.so.2: libtommath.so.1: cannot open shared object file: No such file or "
                       "directory"},
        // Where none is there, the package that brings it.
        ReasonCase{"linux_none_there",
                   {absent("libfbclient.so.2",
                           "libfbclient.so.2: cannot open shared object file: No such file or directory"),
                    absent("libfbclient.so",
                           "libfbclient.so: cannot open shared object file: No such file or directory")},
                   kLinux,
                   kLinuxFirstLine + "\r\nkeine davon vorhanden; unter Debian bringt sie das Paket libfbclient2 mit"}),
    testdata::ByNameField{});

// The loader's answer for one asked name: pathExists matters only when the name is a path.
struct LoaderCase {
  std::string name;
  std::string asked;
  std::string message;
  bool pathExists;
  bool found;
};

class LoaderFoundFileTest : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(LoaderFoundFileTest, Tells) {
  // For a bare name, the cases expect a file to count as found unless the message says that very
  // name could not be opened, or there is no message at all. For a path, only whether that path
  // exists decides.
  EXPECT_EQ(core::loaderFoundFile(GetParam().asked, GetParam().message, GetParam().pathExists), GetParam().found);
}

// The GNU loader's messages, as dlerror gives them.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderFoundFileTest,
    ::testing::Values(
        LoaderCase{"bare_name_not_found", "libfbclient.so.2",
                   "libfbclient.so.2: cannot open shared object file: No such file or directory", false, false},
        LoaderCase{"empty_file_on_the_search_path", "libfbclient.so.2", "/opt/fb/libfbclient.so.2: file too short",
                   false, true},
        LoaderCase{"missing_dependency", "libfbclient.so.2",
                   "libtommath.so.1: cannot open shared object file: No such file or directory", false, true},
        LoaderCase{"no_message", "libfbclient.so.2", "", false, false},
        // A path is the one file the loader opened: whether it is there tells.
        LoaderCase{"path_not_there", "/opt/none.so",
                   "/opt/none.so: cannot open shared object file: No such file or directory", false, false},
        LoaderCase{"empty_file_by_path", "/opt/fb/x.so", "/opt/fb/x.so: file too short", true, true},
        LoaderCase{"wrong_class_by_relative_path", "fb/x.so", "fb/x.so: wrong ELF class: ELFCLASS32", true, true}),
    testdata::ByNameField{});

}  // namespace
