// The one line that says why a window asked for could not be had: what the
// loader and the window module found, with the system's words kept as they
// came and nothing of them lost.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "core/no_window_lines.h"
#include "core/presentation.h"

namespace {

using core::PlatformRefusal;
using core::NoWindow;
using Kind = NoWindow::Kind;

struct NoWindowCase {
  std::string name;
  NoWindow found;
  std::vector<std::string> said;  // in this order, each once
};

using testdata::PrintTo;

NoWindow unavailable(Kind kind, std::string module = {}, std::string words = {}) {
  NoWindow found;
  found.kind = kind;
  found.module = std::move(module);
  found.systemWords = std::move(words);
  return found;
}

NoWindow notInstalled(std::string package) {
  NoWindow found = unavailable(Kind::ModuleNotInstalled, "/m.so", "/m.so: cannot open shared object file");
  found.package = std::move(package);
  return found;
}

NoWindow ofAnotherBuild() {
  NoWindow found = unavailable(Kind::ModuleOfAnotherBuild, "/usr/lib/kestrum-patch/modules/window-qt.so");
  found.foreignBuild = "1.0+aaaa";
  found.ownBuild = "1.1+bbbb";
  return found;
}

PlatformRefusal refusal(PlatformRefusal::Kind kind, std::string platform, std::string display, std::string words,
                        core::DisplayConnectionError error = core::DisplayConnectionError::Other) {
  PlatformRefusal refused;
  refused.kind = kind;
  refused.platform = std::move(platform);
  refused.display = std::move(display);
  refused.systemWords = std::move(words);
  refused.error = error;
  return refused;
}

NoWindow refused(std::vector<PlatformRefusal> refusals) {
  NoWindow found = unavailable(Kind::PlatformsRefused);
  found.refusals = std::move(refusals);
  return found;
}

PlatformRefusal pluginMissing() {
  PlatformRefusal missing = refusal(PlatformRefusal::Kind::PluginNotInstalled, "wayland-egl", "", "");
  missing.lookedIn = {"/opt/plugins/platforms", "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms"};
  return missing;
}

class NoWindowLine : public ::testing::TestWithParam<NoWindowCase> {};

TEST_P(NoWindowLine, SaysWhatWasFoundInOneLine) {
  const std::string line = core::noWindowLine(GetParam().found, {});
  EXPECT_EQ(line.rfind("kestrum-patch: kein Fenster: ", 0), 0U) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with("; der Bericht folgt auf der Standardausgabe")) << line;
  std::size_t from = 0;
  for (const std::string& part : GetParam().said) {
    const std::size_t at = line.find(part, from);
    ASSERT_NE(at, std::string::npos) << "\"" << part << "\" missing or out of order in: " << line;
    from = at + part.size();
  }
}

constexpr auto kX = PlatformRefusal::Kind::XDisplayRefused;
constexpr auto kWayland = PlatformRefusal::Kind::WaylandDisplayRefused;

INSTANTIATE_TEST_SUITE_P(
    Cases, NoWindowLine,
    ::testing::Values(
        NoWindowCase{"own_file_unknown", unavailable(Kind::OwnFileUnknown), {"/proc/self/exe"}},
        NoWindowCase{"module_not_installed", notInstalled("kestrum-patch-qt"),
                     {"nicht installiert (/m.so: cannot open shared object file; Debian-Paket kestrum-patch-qt)"}},
        NoWindowCase{"module_not_installed_no_package_named", notInstalled(""),
                     {"nicht installiert (/m.so: cannot open shared object file)"}},
        NoWindowCase{"module_not_loadable", unavailable(Kind::ModuleNotLoadable, "/m.so", "/m.so: file too short"),
                     {"nicht laden", "/m.so: file too short"}},
        NoWindowCase{"not_a_module", unavailable(Kind::NotAWindowModule, "/m.so"), {"/m.so ist kein Fenstermodul"}},
        NoWindowCase{"another_build", ofAnotherBuild(),
                     {"/usr/lib/kestrum-patch/modules/window-qt.so", "1.0+aaaa", "1.1+bbbb"}},
        NoWindowCase{"module_threw", unavailable(Kind::ModuleFailed, "/m.so", "std::bad_alloc"), {"std::bad_alloc"}},
        NoWindowCase{"module_gave_nothing", unavailable(Kind::ModuleFailed, "/m.so"), {"Fenstermodul"}},
        // Each platform tried, in the order tried, with what its library said.
        NoWindowCase{"x_refused_in_its_own_words",
                     refused({refusal(kX, "xcb", ":5", "Authorization required, but no authorization protocol")}),
                     {"X-Anzeige :5", "Authorization required, but no authorization protocol"}},
        NoWindowCase{"x_refused_without_words",
                     refused({refusal(kX, "xcb", "no-such-host:0", "", core::DisplayConnectionError::Refused)}),
                     {"X-Anzeige no-such-host:0", "Verbindung gescheitert oder abgelehnt"}},
        NoWindowCase{"wayland_refused", refused({refusal(kWayland, "wayland", "wayland-3", "No such file or directory")}),
                     {"Wayland-Anzeige wayland-3", "No such file or directory"}},
        NoWindowCase{"plugin_missing_with_every_place_looked", refused({pluginMissing()}),
                     {"\"wayland-egl\"", "/opt/plugins/platforms, /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms"}},
        NoWindowCase{"platform_without_screen", refused({refusal(PlatformRefusal::Kind::NoScreen, "linuxfb", "", "")}),
                     {"linuxfb hat keinen Bildschirm"}},
        NoWindowCase{"two_platforms_in_order",
                     refused({pluginMissing(), refusal(kX, "xcb", ":0", "", core::DisplayConnectionError::NoSuchScreen)}),
                     {"\"wayland-egl\"", "; ", "X-Anzeige :0", "diesen Bildschirm gibt es nicht"}}),
    testdata::ByNameField());

TEST(QtNotStartedLine, QuotesQtAndSaysNothingWasChanged) {
  const std::string line = core::qtNotStartedLine("could not connect to display :9");
  EXPECT_EQ(line.rfind("kestrum-patch: kein Fenster: ", 0), 0U) << line;
  EXPECT_NE(line.find("(could not connect to display :9)"), std::string::npos) << line;
  // No report follows: the run ends where Qt gave up.
  EXPECT_EQ(line.find("Bericht"), std::string::npos) << line;
}

// Where the choice itself sends the run to the terminal.
TEST(NoWindowLine, SaysWhyOnlyWhereSomethingWasNamed) {
  const core::DisplayEnvironment silent{":77", "wayland-0", "", false, false};
  const std::string line = core::noWindowLine(core::choosePresentation(silent).why, silent);
  EXPECT_NE(line.find("DISPLAY=:77"), std::string::npos) << line;
  EXPECT_NE(line.find("WAYLAND_DISPLAY=wayland-0"), std::string::npos) << line;

  // Only the display the platforms named would use is said not to answer.
  const core::DisplayEnvironment waylandDead{":0", "wayland-9", "wayland", true, false};
  const std::string deadLine = core::noWindowLine(core::choosePresentation(waylandDead).why, waylandDead);
  EXPECT_NE(deadLine.find("antwortet (WAYLAND_DISPLAY=wayland-9)"), std::string::npos) << deadLine;
  EXPECT_EQ(deadLine.find("DISPLAY=:0"), std::string::npos) << deadLine;

  // A live X display beside a named platform that needs another: the line
  // names the platform and what it lacks, and never says :0 did not answer.
  const core::DisplayEnvironment xOnly{":0", "", "wayland", true, false};
  const std::string notTheirs = core::noWindowLine(core::choosePresentation(xOnly).why, xOnly);
  EXPECT_NE(notTheirs.find("QT_QPA_PLATFORM=wayland"), std::string::npos) << notTheirs;
  EXPECT_NE(notTheirs.find("nicht gesetzt: WAYLAND_DISPLAY"), std::string::npos) << notTheirs;
  EXPECT_EQ(notTheirs.find("antwortet"), std::string::npos) << notTheirs;

  const core::DisplayEnvironment offscreen{"", "", "offscreen", false, false};
  EXPECT_NE(core::noWindowLine(core::choosePresentation(offscreen).why, offscreen).find("QT_QPA_PLATFORM=offscreen"),
            std::string::npos);

  const core::DisplayEnvironment nothing{};
  EXPECT_EQ(core::noWindowLine(core::choosePresentation(nothing).why, nothing), "");
  const core::DisplayEnvironment live{":0", "", "", true, false};
  EXPECT_EQ(core::noWindowLine(core::choosePresentation(live).why, live), "");
}

}  // namespace
