// The read-only switch against the real client library and the in-process
// engine: with no server running, the local name "service_mgr" is served
// inside this process. Firebird's own fbstat is the judge of the outcome.
#include <ibase.h>
#include <locale.h>

#include <string>

#include "core/service_buffers.h"
#include "firebird_support.h"
#include "service/errors.h"

namespace {

using fbtest::TempDir;

// The program runs in a UTF-8 character type wherever the user set none,
// chosen before the client library starts its engine, which keeps the one it
// found first; so do these tests.
class Utf8CharacterType : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
};
[[maybe_unused]] const auto* const kUtf8CharacterType = ::testing::AddGlobalTestEnvironment(new Utf8CharacterType);

TEST(Engine, SwitchesADatabaseToReadOnly) {
  TempDir dir;
  const auto db = dir / "switch.fdb";
  fbtest::makeDatabase(db);
  ASSERT_FALSE(fbtest::readOnly(db)) << fbtest::attributes(db);
  fbtest::switchAccessMode(db.string(), true);
  EXPECT_TRUE(fbtest::readOnly(db)) << fbtest::attributes(db);
}

// The name goes to the engine as written, and the engine resolves it
// against this process's working directory.
TEST(Engine, RelativeNameFromAnotherWorkingDirectory) {
  TempDir dir;
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "elsewhere");
  const auto db = dir / "data" / "relative.fdb";
  fbtest::makeDatabase(db);
  {
    fbtest::WorkingDirectory cwd(dir / "elsewhere");
    fbtest::switchAccessMode("../data/relative.fdb", true);
  }
  EXPECT_TRUE(fbtest::readOnly(db)) << fbtest::attributes(db);
}

// The tag that says "the names are UTF-8" is Firebird's own, as its header has it.
TEST(Engine, Utf8FileNameTagIsFirebirds) {
  const std::string spb = core::buildServiceParameterBuffer({}, true);
  EXPECT_EQ(spb, (std::string{isc_spb_version, isc_spb_current_version, isc_spb_utf8_filename, 0}));
}

// A name in UTF-8 with the tag reaches the engine as that name. The engine
// still opens files in the process's character type, here UTF-8.
TEST(Engine, Utf8NameWithTheTagSwitchesTheNamedDatabase) {
  TempDir dir;
  std::filesystem::create_directories(dir / "M\xC3\xBCller");
  const auto db = dir / "M\xC3\xBCller" / "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0.fdb";
  const auto lookAlike = dir / "M\xC3\xBCller" / "Elka.fdb";
  fbtest::makeDatabase(db);
  fbtest::makeDatabase(lookAlike);
  EXPECT_NO_THROW(fbtest::switchAccessMode(db.string(), true, testsupport::kPassword, true));
  EXPECT_TRUE(fbtest::readOnly(db)) << fbtest::attributes(db);
  EXPECT_FALSE(fbtest::readOnly(lookAlike)) << fbtest::attributes(lookAlike);
}

TEST(Engine, AlreadyReadOnlyDatabaseStaysReadOnly) {
  TempDir dir;
  const auto db = dir / "twice.fdb";
  fbtest::makeDatabase(db);
  fbtest::switchAccessMode(db.string(), true);
  ASSERT_TRUE(fbtest::readOnly(db)) << fbtest::attributes(db);
  EXPECT_NO_THROW(fbtest::switchAccessMode(db.string(), true));
  EXPECT_TRUE(fbtest::readOnly(db)) << fbtest::attributes(db);
}

TEST(Engine, FlagFalseSwitchesBackToReadWrite) {
  TempDir dir;
  const auto db = dir / "back.fdb";
  fbtest::makeDatabase(db);
  fbtest::switchAccessMode(db.string(), true);
  ASSERT_TRUE(fbtest::readOnly(db)) << fbtest::attributes(db);
  fbtest::switchAccessMode(db.string(), false);
  EXPECT_FALSE(fbtest::readOnly(db)) << fbtest::attributes(db);
  EXPECT_NE(fbtest::attributes(db).find("Attributes"), std::string::npos);
}

TEST(Engine, MissingFileRaisesTheEnginesMessage) {
  TempDir dir;
  const auto db = dir / "missing.fdb";
  try {
    fbtest::switchAccessMode(db.string(), true);
    FAIL() << "switch of a missing file went through";
  } catch (const service::EIBError& e) {
    EXPECT_NE(e.SQLCode, 0);
    EXPECT_NE(e.IBErrorCode, 0);
    EXPECT_NE(std::string(e.what()).find(db.string()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(db));
}

}  // namespace
