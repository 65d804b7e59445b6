// The one line that says why a window could not be had: what the choice,
// the loader and the window module found, with the system's words kept as
// they came and nothing of them lost.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/window_road.h"
#include "support/case_name.h"

namespace {

using core::NoWindow;
using core::Obstacle;
using Kind = Obstacle::Kind;
using Shows = core::Platform::Shows;

struct NoWindowCase {
  std::string name;
  NoWindow found;
  std::vector<std::string> said;  // in this order, each once
};

using testdata::PrintTo;

Obstacle obstacle(Kind kind, std::string about, std::string said, std::string needs = {}) {
  return {kind, std::move(about), std::move(said), std::move(needs)};
}

// Whatever the file there, or the program's own, would not serve as the
// module: one kind, told apart by the system's words alone.
Obstacle unusable(std::string said) { return obstacle(Kind::ModuleUnusable, {}, std::move(said)); }

Obstacle notInstalled(std::string package) {
  return obstacle(Kind::ModuleMissing, {}, "/m.so: cannot open shared object file", std::move(package));
}

Obstacle pluginMissing() {
  return obstacle(Kind::PluginMissing, "wayland-egl",
                  "/opt/plugins/platforms, /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms");
}

class NoWindowLine : public ::testing::TestWithParam<NoWindowCase> {};

TEST_P(NoWindowLine, SaysWhatWasFoundInOneLine) {
  const std::string line = core::noWindowLine(GetParam().found);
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

constexpr auto kX = Kind::XDisplayRefused;
constexpr auto kWayland = Kind::WaylandDisplayRefused;

INSTANTIATE_TEST_SUITE_P(
    Cases, NoWindowLine,
    ::testing::Values(
        NoWindowCase{"module_not_installed", {notInstalled("kestrum-patch-qt")},
                     {"nicht installiert (/m.so: cannot open shared object file; Debian-Paket kestrum-patch-qt)"}},
        NoWindowCase{"module_not_installed_no_package_named", {notInstalled("")},
                     {"nicht installiert (/m.so: cannot open shared object file)"}},
        // The module that will not serve, in the words of whoever said why.
        NoWindowCase{"own_file_unknown", {unusable("/proc/self/exe: No such file or directory")},
                     {"nicht laden", "/proc/self/exe: No such file or directory"}},
        NoWindowCase{"module_not_loadable", {unusable("/m.so: file too short")}, {"nicht laden", "/m.so: file too short"}},
        NoWindowCase{"not_a_module", {unusable("/m.so: undefined symbol: kestrum_patch_window_module_build")},
                     {"nicht laden", "/m.so: undefined symbol: kestrum_patch_window_module_build"}},
        NoWindowCase{"no_entry_point", {unusable("/m.so: undefined symbol: kestrum_patch_window_module_start")},
                     {"nicht laden", "/m.so: undefined symbol: kestrum_patch_window_module_start"}},
        NoWindowCase{"another_build",
                     {obstacle(Kind::ModuleOfAnotherBuild, "/usr/lib/kestrum-patch/modules/window-qt.so", "1.0+aaaa",
                               "1.1+bbbb")},
                     {"/usr/lib/kestrum-patch/modules/window-qt.so", "1.0+aaaa", "1.1+bbbb"}},
        NoWindowCase{"module_threw", {obstacle(Kind::ModuleFailed, {}, "std::bad_alloc")}, {"std::bad_alloc"}},
        NoWindowCase{"module_gave_nothing", {obstacle(Kind::ModuleFailed, {}, {})}, {"Fenstermodul"}},
        // Each platform tried, in the order tried, with what its library said.
        NoWindowCase{"x_refused_in_its_own_words",
                     {obstacle(kX, ":5", "Authorization required, but no authorization protocol")},
                     {"X-Anzeige :5", "Authorization required, but no authorization protocol"}},
        NoWindowCase{"x_refused_in_libxcbs_words",
                     {obstacle(kX, "no-such-host:0", "xcb connection errors because of socket, pipe and other stream errors")},
                     {"X-Anzeige no-such-host:0", "xcb connection errors because of socket, pipe and other stream errors"}},
        NoWindowCase{"wayland_refused", {obstacle(kWayland, "wayland-3", "No such file or directory")},
                     {"Wayland-Anzeige wayland-3", "No such file or directory"}},
        NoWindowCase{"plugin_missing_with_every_place_looked", {pluginMissing()},
                     {"\"wayland-egl\"", "/opt/plugins/platforms, /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms"}},
        NoWindowCase{"platform_without_screen", {obstacle(Kind::NoScreen, "linuxfb", {})},
                     {"linuxfb hat keinen Bildschirm"}},
        NoWindowCase{"two_platforms_in_order",
                     {pluginMissing(), obstacle(kX, ":0", "Connection closed because the server does not have a screen "
                                                          "matching the display.")},
                     {"\"wayland-egl\"", "; ", "X-Anzeige :0", "does not have a screen matching the display"}}),
    testdata::ByNameField());

TEST(QtNotStartedLine, QuotesQtAndSaysNothingWasChanged) {
  const std::string line = core::qtNotStartedLine("could not connect to display :9");
  EXPECT_EQ(line.rfind("kestrum-patch: kein Fenster: ", 0), 0U) << line;
  EXPECT_NE(line.find("(could not connect to display :9)"), std::string::npos) << line;
  // No report follows: the run ends where Qt gave up.
  EXPECT_EQ(line.find("Bericht"), std::string::npos) << line;
}

// What the host finds for DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM: the
// platforms as it reads them, here written out.
core::Surroundings found(std::string display, std::string wayland, bool displayAnswers, bool waylandAnswers,
                         std::string setting = {}, std::vector<core::Platform> platforms = {}) {
  core::Surroundings found{std::move(display), std::move(wayland), displayAnswers, waylandAnswers,
                           setting.empty() ? "" : "QT_QPA_PLATFORM=" + setting, std::move(platforms)};
  if (setting.empty())
    found.platforms = {{"xcb", "xcb", Shows::OnX11, found.display},
                       {"wayland", "wayland", Shows::OnWayland, found.waylandDisplay}};
  return found;
}

std::string lineFor(const core::Surroundings& surroundings) {
  const auto chosen = core::platformsToTry(surroundings);
  const auto* why = std::get_if<NoWindow>(&chosen);
  return why != nullptr ? core::noWindowLine(*why) : "(a window)";
}

// Where the choice itself sends the run to the terminal.
TEST(NoWindowLine, SaysWhyOnlyWhereSomethingWasNamed) {
  const std::string line = lineFor(found(":77", "wayland-0", false, false));
  EXPECT_NE(line.find("DISPLAY=:77"), std::string::npos) << line;
  EXPECT_NE(line.find("WAYLAND_DISPLAY=wayland-0"), std::string::npos) << line;

  // Only the display the platforms named would use is said not to answer.
  const core::Platform wayland9{"wayland", "wayland", Shows::OnWayland, "wayland-9"};
  const std::string deadLine = lineFor(found(":0", "wayland-9", true, false, "wayland", {wayland9}));
  EXPECT_NE(deadLine.find("antwortet (WAYLAND_DISPLAY=wayland-9)"), std::string::npos) << deadLine;
  EXPECT_EQ(deadLine.find("DISPLAY=:0"), std::string::npos) << deadLine;

  // A live X display beside a named platform that needs another: the line
  // names the platform and what it lacks, and never says :0 did not answer.
  const core::Platform waylandUnset{"wayland", "wayland", Shows::OnWayland, ""};
  const std::string notTheirs = lineFor(found(":0", "", true, false, "wayland", {waylandUnset}));
  EXPECT_NE(notTheirs.find("QT_QPA_PLATFORM=wayland"), std::string::npos) << notTheirs;
  EXPECT_NE(notTheirs.find("nicht gesetzt: WAYLAND_DISPLAY"), std::string::npos) << notTheirs;
  EXPECT_EQ(notTheirs.find("antwortet"), std::string::npos) << notTheirs;

  const core::Platform offscreen{"offscreen", "offscreen", Shows::Nowhere, ""};
  EXPECT_NE(lineFor(found("", "", false, false, "offscreen", {offscreen})).find("QT_QPA_PLATFORM=offscreen"),
            std::string::npos);

  EXPECT_EQ(lineFor(found("", "", false, false)), "");
  EXPECT_EQ(lineFor(found(":0", "", true, false)), "(a window)");
}

}  // namespace
