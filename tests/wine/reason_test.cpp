// The reason of a failure as the Windows program gives it under Wine: on the
// clipboard (Ctrl+C, also while another program holds the clipboard for a
// moment), as the tooltip and in the log; and a relative argument shown as
// typed and sent made absolute.
#include "patch_run_support.h"

namespace patch_run {
namespace {

// ---------------------------------------------------------------- the reason

// Ctrl+C puts the report on the clipboard, with the stand-in's texts as the
// reason: one line each. The stand-in writes in the ANSI code page (0xFC is
// "ü" in Windows-1252), which the clipboard's ANSI form gives back byte for
// byte. The log file named by KESTRUM_PATCH_LOG gets the record line in UTF-8.
TEST(Reason, OnTheClipboardAndInTheLog) {
  Place place(true, "start");
  launcher::ScopedEnv texts("KP_STANDIN_TEXTS", "Datenbank gesperrt|von M\xFCller.");
  const std::string log = place.dir().file("record.log");
  launcher::ScopedEnv logEnv("KESTRUM_PATCH_LOG", log);
  const std::string target = place.dir().file("base.dat");
  launcher::writeFile(target, "");
  launcher::clearClipboard();
  launcher::Program process(place.program(), place.commandLine(" " + target), place.dir().path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
  EXPECT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kRed, kPixelTimeoutMs), kRed);
  EXPECT_EQ(readLabels(process).first, "base.dat NICHT KORRIGIERT");

  const std::string report =
      "Datei: " + target + "\r\nErgebnis: NICHT KORRIGIERT\r\nGrund: Datenbank gesperrt\r\nvon M\xFCller";
  process.pressCtrlKey('C');
  EXPECT_EQ(launcher::clipboardText("", kClipboardTimeoutMs), report);
  // The mouse resting on Label1 shows the same report as a tooltip.
  RECT label1{};
  GetWindowRect(process.labels().at(0), &label1);
  POINT onLabel{(label1.left + label1.right) / 2, (label1.top + label1.bottom) / 2};
  ScreenToClient(process.window(), &onLabel);
  EXPECT_EQ(process.hoverTooltip(onLabel, 5000), report);
  EXPECT_TRUE(process.running()) << "Ctrl+C must not end the program";
  EXPECT_EQ(readLabels(process).first, "base.dat NICHT KORRIGIERT");

  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  const std::vector<std::string> logged = lines(launcher::readFile(log));
  ASSERT_EQ(logged.size(), 1u) << launcher::readFile(log);
  const std::string line = "kestrum-patch: " + target + ": NICHT KORRIGIERT: Datenbank gesperrt | von M\xC3\xBCller";
  // "2024-01-02T03:04:05+01:00 " and the line.
  ASSERT_GT(logged[0].size(), 26u);
  EXPECT_EQ(logged[0].substr(26), line);
  EXPECT_EQ(logged[0][10], 'T');
}

// Ctrl+C while another program holds the clipboard open for a moment: the
// copy waits for it and arrives once it is free, instead of being lost.
TEST(Reason, CopiedOnceTheClipboardIsFreeAgain) {
  Place place(true, "start");
  const std::string target = place.dir().file("base.dat");
  launcher::writeFile(target, "");
  launcher::clearClipboard();
  launcher::Program process(place.program(), place.commandLine(" " + target), place.dir().path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
  ASSERT_EQ(process.waitForScreenPixel(kBackgroundX, kBackgroundY, kRed, kPixelTimeoutMs), kRed);
  {
    launcher::ClipboardHold hold;
    ASSERT_TRUE(hold.held());
    process.pressCtrlKey('C');
    Sleep(400);  // the program meets the clipboard held meanwhile
  }
  const std::vector<std::string> report = windowsLines(launcher::clipboardText("", kClipboardTimeoutMs));
  ASSERT_FALSE(report.empty()) << "the copy was lost while the clipboard was held";
  EXPECT_EQ(report.front(), "Datei: " + target);
  EXPECT_TRUE(process.running());
  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
}

// A relative argument is shown as typed and sent made absolute. A refused
// detach keeps the window open, so that its labels can be read.
TEST(RelativeArgument, LabelsShowItAsTypedAndTheRequestCarriesItAbsolute) {
  Place place(true, "detach");
  CreateDirectoryA(place.dir().file("sub").c_str(), nullptr);
  launcher::writeFile(place.dir().file("sub\\base.dat"), "");
  launcher::Program process(place.program(), place.commandLine(" sub\\base.dat"), place.dir().path());
  ASSERT_NE(process.waitForWindow(kWindowTimeoutMs), nullptr);
  const Labels labels = readLabels(process);
  EXPECT_EQ(labels.first, "base.dat NICHT KORRIGIERT");
  EXPECT_EQ(labels.second, "sub");
  process.clickButton();
  EXPECT_EQ(process.waitForExit(kExitTimeoutMs), 0u);
  // The refused detach leaves the header's reads without an answer and the
  // switch's without its goodbye: the failure stands.
  const std::string target = place.dir().file("sub\\base.dat");
  std::vector<std::string> expected = headerReadCalls(target);
  for (const std::string& line : {attachLine(), startLine(target), std::string("detach")}) expected.push_back(line);
  for (const std::string& line : headerReadCalls(target)) expected.push_back(line);
  EXPECT_EQ(place.calls(), expected);
}

}  // namespace
}  // namespace patch_run
