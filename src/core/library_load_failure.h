// Why the client library would not load, in the program's words. The host
// says what it found for each name (the file, the system's message, the file's
// header); the words are chosen here, so both platforms word it alike.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The processor a program or library is built for, as far as a reason cares.
enum class ImageMachine { Unknown, X86, X64, Other };

// The Machine field of a PE file, read from the file's first bytes: the DOS
// header says where the PE header starts. Unknown where those bytes hold no
// PE header, or where it starts beyond them.
ImageMachine peImageMachine(std::string_view head);

struct FirebirdRegistry;  // core/firebird_registry.h

// What a name's failed load left to say.
struct LibraryLoadFailure {
  std::string name;      // the name the loader was asked for
  bool found = false;    // the system found a file for it and could not load that file
  std::string file;      // that file in full, where the message does not name it itself
  std::string message;   // the system's own words for the failure, as they come
  ImageMachine machine = ImageMachine::Unknown;  // the found file's, where its header says
};

// Where the host's loader looks for a bare name; the reason says it in words.
enum class SearchPlaces {
  NamesSayIt,          // full paths: the names are the places
  DynamicLoader,       // LD_LIBRARY_PATH and the system's library folders (dlopen)
  WindowsSearchOrder,  // beside the program, the system folders and PATH, never the working directory
};

// What the reason says beyond the failures themselves.
struct LibrarySearch {
  SearchPlaces places = SearchPlaces::NamesSayIt;
  std::string package;  // the Debian package that brings the library, where the build names one
  ImageMachine program = ImageMachine::Unknown;  // the program's own, where a found file's is compared
};

// The first line as ever: "Client-Bibliothek nicht ladbar: <names> (gesucht
// <places>)". Then, for each name whose file was found and would not load,
// one line "<file>: <message>"; without a file, the message alone where it
// starts with the name's file, else "<name>: <message>" (a dependency of the
// file is missing, and the message names only that). One more line where the file was built for another processor than the
// program: which bitness each has, and which program of the Windows zip fits
// the library. Where no name was found at all and a package is known, a line
// says which package brings it. Lines end with "\r\n" between them, as the
// engine's own multi-line reasons do.
// Where the registry was asked as well (Windows, after the names), the places
// end in Firebird's installation folder, and lines follow for what the
// registry named: each of its files that was there and would not load, as
// above; that neither file is there; a root that is not a full path; or,
// where only a Firebird of the other bitness is registered, that one, with
// the program of the zip that fits it.
std::string libraryLoadReason(const std::vector<LibraryLoadFailure>& failures, const LibrarySearch& search,
                              const FirebirdRegistry* registry = nullptr);

// Whether the dynamic loader found a file for the name and could not load it.
// A name with a slash is that path, and the loader opened nothing else:
// pathExists (whether a file is there) tells. For a bare name the loader's
// message (dlerror) tells: the GNU loader starts it with the object it speaks
// of, the name as asked where it found no file of that name, and the file it
// opened (or a dependency that file needs) where it found one.
bool loaderFoundFile(std::string_view name, std::string_view loaderMessage, bool pathExists);

}  // namespace core
