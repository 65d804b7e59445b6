// TIBConfigService against the stand-in client library: binding the library,
// by its names in order, and what a library too old or incomplete gives.
#include "standin_fixture.h"

namespace standin_tests {
namespace {

// ---- Binding the library --------------------------------------------------

TEST_F(StandIn, MissingLibraryFailsConstructionAndTheNextLoadsAfresh) {
  std::vector<std::string> asked;
  bool available = false;
  ClientBinding binding(
      [&](const std::string& name, core::LibraryLoadFailure& failure) -> std::unique_ptr<host::SharedLibrary> {
        asked.push_back(name);
        return available ? host::loadLibrary(name, &failure) : nullptr;
      },
      {kStandIn});
  EXPECT_THROW(TIBConfigService{binding}, EIBClientError);
  EXPECT_EQ(asked.size(), 1u);
  available = true;
  {
    TIBConfigService s(binding);
    configure(s, "x");
    s.SetActive(true);
  }
  EXPECT_EQ(asked.size(), 2u);
  // Bound now, for good: later constructions load nothing.
  { TIBConfigService again(binding); }
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(calls(), (std::vector<std::string>{kAttachLine, "detach"}));
}

TEST_F(StandIn, NamesAreTriedInOrderUntilOneLoads) {
  std::vector<std::string> asked;
  const std::string missing = (dir_ / "no-such-client-library").string();
  ClientBinding binding(
      [&](const std::string& name, core::LibraryLoadFailure& failure) {
        asked.push_back(name);
        return host::loadLibrary(name, &failure);
      },
      {missing, kStandIn, kPre6});
  TIBConfigService s(binding);
  configure(s, "x");
  s.SetActive(true);
  EXPECT_EQ(asked, (std::vector<std::string>{missing, kStandIn}));
  EXPECT_EQ(calls(), (std::vector<std::string>{kAttachLine}));
}

// Where no name loads, the installation that the registry names is tried by
// full path, its folder's fbclient.dll before bin\fbclient.dll; where a name
// loads, the registry is not even read. The reason of a failure says what the
// registry named.
TEST_F(StandIn, RegisteredInstallationComesAfterTheNames) {
  const std::string root = "C:\\FB\\";
  const std::string inRoot = root + "fbclient.dll";
  const std::string inBin = root + "bin\\fbclient.dll";
  const struct {
    const char* name;
    std::string loadable;  // the one name the loader can load
    std::vector<std::string> asked;
    int registryReads;
  } cases[] = {
      {"name_loads", "client", {"client"}, 0},
      {"installation_folder", inRoot, {"client", inRoot}, 1},
      {"its_bin_folder", inBin, {"client", inRoot, inBin}, 1},
      {"nowhere", "", {"client", inRoot, inBin}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    int reads = 0;
    ClientBinding binding(
        [&](const std::string& name, core::LibraryLoadFailure& failure) -> std::unique_ptr<host::SharedLibrary> {
          asked.push_back(name);
          return name == c.loadable ? host::loadLibrary(kStandIn, &failure) : nullptr;
        },
        {"client"}, {},
        [&]() -> std::optional<core::FirebirdRegistry> {
          ++reads;
          return core::FirebirdRegistry{root, "", {}};
        });
    try {
      TIBConfigService s(binding);
      EXPECT_FALSE(c.loadable.empty()) << "bound without a loadable library";
    } catch (const EIBClientError& e) {
      EXPECT_TRUE(c.loadable.empty()) << e.what();
      EXPECT_EQ(std::string(e.what()),
                "Client-Bibliothek nicht ladbar: client (gesucht in Firebirds Installationsordner laut Registrierung)"
                "\r\nRegistrierung: Firebird in C:\\FB\\, darin weder fbclient.dll noch bin\\fbclient.dll");
    }
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(reads, c.registryReads);
  }
}

// The reason names every name tried, in order, and where they were looked
// for when the binding knows it: a user learns where the library belongs.
// A file that is there and does not load is named with the loader's words;
// where none is there, the package that brings it.
TEST_F(StandIn, NoLoadableNameFailsConstructionNamingNamesAndPlaces) {
  const std::string none1 = (dir_ / "none-1").string();
  const std::string none2 = (dir_ / "none-2").string();
  const std::string empty = (dir_ / "empty").string();
  { std::ofstream(empty, std::ios::binary); }
  const std::string tried = "Client-Bibliothek nicht ladbar: " + none1 + ", " + none2;
  const std::string withEmpty = "Client-Bibliothek nicht ladbar: " + empty + ", " + none2 + "\r\n" + empty + ": ";
  const core::LibrarySearch debian{core::SearchPlaces::NamesSayIt, "libfbclient2", core::ImageMachine::Unknown};
  const struct {
    std::vector<std::string> names;
    core::LibrarySearch search;
    std::string reason;  // exactly, or its start where the rest is the system's
    bool exact;
  } cases[] = {
      {{none1, none2}, {}, tried, true},
      {{none1, none2},
       {core::SearchPlaces::DynamicLoader, "", core::ImageMachine::Unknown},
       tried + " (gesucht \xC3\xBC" "ber LD_LIBRARY_PATH und in den Bibliotheksordnern des Systems)",
       true},
      {{none1, none2}, debian, tried + "\r\nkeine davon vorhanden; unter Debian bringt sie das Paket libfbclient2 mit",
       true},
      {{empty, none2}, debian, withEmpty, false},
  };
  for (const auto& c : cases) {
    ClientBinding binding(hostLoader, c.names, c.search);
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        TIBConfigService s(binding);
        ADD_FAILURE() << "constructed without a library";
      } catch (const EIBClientError& e) {
        const std::string reason = e.what();
        if (c.exact) {
          EXPECT_EQ(reason, c.reason);
          continue;
        }
        // The file's line holds the system's words and nothing follows it.
        EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << reason;
        const std::string said = reason.substr(std::min(reason.size(), c.reason.size()));
        EXPECT_FALSE(said.empty()) << reason;
        EXPECT_EQ(said.find('\n'), std::string::npos) << reason;
#ifndef _WIN32
        EXPECT_EQ(said, "file too short") << reason;
#endif
      }
    }
  }
}

// Each service call of a client older than version 6 fails with an error
// that names the call, and nothing reaches the library.
TEST_F(StandIn, ClientOlderThanVersion6FailsEachCallNamingIt) {
  binding_ = bindingTo(kPre6);
  TIBConfigService s(*binding_);
  configure(s, "x");
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"isc_service_attach", [&] { s.SetActive(true); }},
      {"isc_service_start", [&] { s.SetReadOnly(true); }},
  };
  for (const auto& [call, step] : steps) {
    try {
      step();
      ADD_FAILURE() << call << " went through";
    } catch (const EIBClientError& e) {
      EXPECT_NE(std::string(e.what()).find(call), std::string::npos) << e.what();
    }
    EXPECT_FALSE(s.Active());
  }
  EXPECT_TRUE(calls().empty());
}

TEST_F(StandIn, MissingDemandedEntryPointFailsConstructionAndKeepsNothing) {
  int loads = 0;
  ClientBinding binding(
      [&](const std::string&, core::LibraryLoadFailure& failure) {
        ++loads;
        return host::loadLibrary(loads < 3 ? kNoSqlCode : kStandIn, &failure);
      },
      {"client"});
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      TIBConfigService s(binding);
      ADD_FAILURE() << "constructed without isc_sqlcode";
    } catch (const EOSError& e) {
      EXPECT_NE(e.ErrorCode, 0);
      EXPECT_NE(std::string(e.what()).find("isc_sqlcode"), std::string::npos) << e.what();
#ifndef _WIN32
      // dlsym sets no errno: the reason is the loader's own text.
      EXPECT_NE(std::string(e.what()).find("undefined symbol"), std::string::npos) << e.what();
#endif
    }
  }
  // Nothing of the failed attempts was kept: the next one binds from scratch.
  TIBConfigService s(binding);
  configure(s, "x");
  s.SetActive(true);
  EXPECT_EQ(loads, 3);
  EXPECT_EQ(calls(), (std::vector<std::string>{kAttachLine}));
}

}  // namespace
}  // namespace standin_tests
