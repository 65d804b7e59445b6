/*
 * Explains in German why no client library loaded: the names tried, where the search looked, each
 * file that exists but failed with the loader's words, a bitness mismatch read from the file's PE
 * header, and what the registry offered. libraryLoadReason assembles these lines joined by CR LF;
 * peImageMachine reads a file's machine from its first bytes, and loaderFoundFile judges from a
 * loader's message whether the file was there.
 */
#include "core/library_load_failure.h"

#include <cstdint>

#include "core/firebird_registry.h"

namespace core {

namespace {

// Position in the DOS header of the four-byte file offset of the PE signature.
constexpr std::size_t kPeOffsetField = 0x3C;
constexpr std::uint16_t kMachineI386 = 0x014C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;

// Reads width bytes from position at as a little-endian number, shifting in from the last byte
// down; e.g. bytes 4C 01 give 0x014C. The caller keeps at + width within bytes.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::string_view bitness(ImageMachine machine) {
  return machine == ImageMachine::X86 ? "32-Bit" : "64-Bit";
}

// The program of the zip that runs with a library built for the machine.
std::string_view zipProgramFor(ImageMachine machine) {
  return machine == ImageMachine::X86 ? "i686\\kestrum-patch.exe" : "x86_64\\kestrum-patch.exe";
}

// Why a found file does not fit the program, or "" where it fits or nobody can tell.
std::string machineMismatch(ImageMachine library, ImageMachine program) {
  // Nothing is said where either machine is unknown or both agree; only a clear difference is
  // reported.
  if (library == ImageMachine::Unknown || program == ImageMachine::Unknown || library == program) return {};
  if (library == ImageMachine::Other || program == ImageMachine::Other)
    return "für einen anderen Prozessor gebaut als das Programm";
  return std::string(bitness(library)) + "-Bibliothek, aber " + std::string(bitness(program)) +
         "-Programm: zu ihr passt " + std::string(zipProgramFor(library)) + " aus dem Zip-Archiv";
}

// The object a loader's message starts with: the text before its first ": ".
std::string_view leadingObject(std::string_view message) {
  // A message such as "libfbclient.so.2: cannot open shared object file" yields
  // "libfbclient.so.2"; without ": " the result is empty.
  const auto colon = message.find(": ");
  return colon == std::string_view::npos ? std::string_view{} : message.substr(0, colon);
}

std::string_view lastComponent(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string foundFileLine(const LibraryLoadFailure& failure) {
  if (!failure.file.empty()) return failure.file + ": " + failure.message;
  const std::string_view object = leadingObject(failure.message);
  // Compared by last component, so a message naming the same file by its full path is not prefixed
  // a second time.
  const bool namesTheFile = !object.empty() && lastComponent(object) == lastComponent(failure.name);
  return namesTheFile ? failure.message : failure.name + ": " + failure.message;
}

// Where no Firebird of the program's bitness is registered and one of the
// other is: that one, and the program of the zip that fits it; else "".
std::string otherBitnessOnly(std::string_view otherRoot, ImageMachine program) {
  // Only for an x86 or x64 program; the other bitness is the opposite one of these two.
  if (otherRoot.empty() || (program != ImageMachine::X86 && program != ImageMachine::X64)) return {};
  const ImageMachine other = program == ImageMachine::X64 ? ImageMachine::X86 : ImageMachine::X64;
  return "Registrierung: nur ein " + std::string(bitness(other)) + "-Firebird in " + std::string(otherRoot) +
         ", aber " + std::string(bitness(program)) + "-Programm: zu ihm passt " + std::string(zipProgramFor(other)) +
         " aus dem Zip-Archiv";
}

std::string_view placesText(SearchPlaces places) {
  switch (places) {
    case SearchPlaces::NamesSayIt: break;
    case SearchPlaces::DynamicLoader: return "\xC3\xBC" "ber LD_LIBRARY_PATH und in den Bibliotheksordnern des Systems";
    case SearchPlaces::WindowsSearchOrder: return "neben dem Programm, in den Systemordnern und auf PATH";
  }
  return {};
}

}  // namespace

ImageMachine peImageMachine(std::string_view head) {
  if (head.size() < kPeOffsetField + 4 || head.substr(0, 2) != "MZ") return ImageMachine::Unknown;
  // The head must start with "MZ" and reach past the offset field; the offset is compared with the
  // size before subtracting, so a large offset cannot wrap, and six bytes must remain for the
  // signature and the two-byte Machine field.
  const std::uint32_t offset = littleEndian(head, kPeOffsetField, 4);
  // The signature "PE\0\0", then the Machine field.
  if (offset > head.size() || head.size() - offset < 6) return ImageMachine::Unknown;
  if (head.substr(offset, 4) != std::string_view("PE\0\0", 4)) return ImageMachine::Unknown;
  switch (littleEndian(head, offset + 4, 2)) {
    case 0: return ImageMachine::Unknown;  // IMAGE_FILE_MACHINE_UNKNOWN
    case kMachineI386: return ImageMachine::X86;
    case kMachineAmd64: return ImageMachine::X64;
    default: return ImageMachine::Other;
  }
}

std::string libraryLoadReason(const std::vector<LibraryLoadFailure>& failures, const LibrarySearch& search,
                              const FirebirdRegistry* registry) {
  std::string names;
  // Names are joined with ", " in the order they were tried.
  for (const auto& failure : failures) names += (names.empty() ? "" : ", ") + failure.name;
  // A user who kept the library somewhere else learns where it belongs.
  std::string places(placesText(search.places));
  if (registry != nullptr)
    places += (places.empty() ? "" : ", dann ") + std::string("in Firebirds Installationsordner laut Registrierung");
  std::string reason = "Client-Bibliothek nicht ladbar: " + names;
  if (!places.empty()) reason += " (gesucht " + places + ")";

  // anyFound covers both the search's files and the registry's, and decides the package hint at
  // the end.
  bool anyFound = false;
  const auto addFoundFiles = [&](const std::vector<LibraryLoadFailure>& tried) {
    bool found = false;
    for (const auto& failure : tried) {
      if (!failure.found) continue;
      found = true;
      reason += "\r\n" + foundFileLine(failure);
      if (const std::string mismatch = machineMismatch(failure.machine, search.program); !mismatch.empty())
        reason += "\r\n" + mismatch;
    }
    anyFound = anyFound || found;
    return found;
  };
  addFoundFiles(failures);
  if (registry != nullptr && !registry->root.empty()) {
    const std::string named = "\r\nRegistrierung: Firebird in " + registry->root;
    // An empty list means the root was not a full path, so none of its files was tried; otherwise
    // its found files are listed, or a line says neither file was in it.
    if (registeredClientFiles(registry->root).empty())
      reason += named + ", kein vollständiger Pfad, daher nicht verwendet";
    else if (!addFoundFiles(registry->failures))
      reason += named + ", darin weder fbclient.dll noch bin\\fbclient.dll";
  } else if (registry != nullptr) {
    // With no root in the program's own view, the other view's root, if any, points to the zip's
    // other program.
    if (const std::string other = otherBitnessOnly(registry->otherRoot, search.program); !other.empty())
      reason += "\r\n" + other;
  }
  // The package hint is added only when no tried file existed at all.
  if (!anyFound && !search.package.empty())
    reason += "\r\nkeine davon vorhanden; unter Debian bringt sie das Paket " + search.package + " mit";
  return reason;
}

bool loaderFoundFile(std::string_view name, std::string_view loaderMessage, bool pathExists) {
  // A name with a slash is loaded as a path, so its existence answers; for a bare name, a message
  // led by the name itself, or by no object, counts as not found.
  if (name.find('/') != std::string_view::npos) return pathExists;
  const std::string_view object = leadingObject(loaderMessage);
  return !object.empty() && object != name;
}

}  // namespace core
