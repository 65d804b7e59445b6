// The Windows program in a directory of a test's own, with the stand-in
// client library beside it (KP_PROGRAM_EXE and KP_STANDIN_DLL name them),
// and what the stand-in logs for the program's three calls, built from the
// Services API's tag values.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "launcher.h"
#include "support/hex.h"

namespace standin {

// utf8FileName: the buffer ends in isc_spb_utf8_filename and its empty length.
inline std::string attachLine(bool utf8FileName = false) {
  std::string spb = std::string("\x02\x02", 2) + "\x1c\x06" + "sysdba" + "\x1d\x09" + "quillbark";
  if (utf8FileName) spb += std::string("\x76\x00", 2);
  return "attach " + testsupport::hex("service_mgr") + " " + testsupport::hex(spb);
}

inline std::string startLine(const std::string& path) {
  std::string request = "\x08\x6a";
  request += static_cast<char>(path.size() & 0xFF);
  request += static_cast<char>((path.size() >> 8) & 0xFF);
  request += path;
  request += "\x0d\x27";
  return "start " + testsupport::hex(request);
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// A directory with the program, optionally the stand-in beside it, and the
// stand-in's log; the environment the program inherits points there.
class Place {
 public:
  explicit Place(bool withClientLibrary, const std::string& failingCalls = "",
                 const std::string& faultingCalls = "")
      : program_(dir_.file("kestrum-patch.exe")),
        log_(dir_.file("standin.log")),
        logEnv_("KP_STANDIN_LOG", log_),
        failEnv_("KP_STANDIN_FAIL", failingCalls),
        faultEnv_("KP_STANDIN_FAULT", faultingCalls) {
    launcher::copyFileOrThrow(launcher::programUnderTest(KP_PROGRAM_EXE), program_);
    if (withClientLibrary)
      launcher::copyFileOrThrow(launcher::windowsPath(KP_STANDIN_DLL), dir_.file("gds32.dll"));
  }
  const launcher::TempDir& dir() const { return dir_; }
  std::string commandLine(const std::string& tail) const { return "\"" + program_ + "\"" + tail; }
  std::vector<std::string> calls() const { return lines(launcher::readFile(log_)); }
  const std::string& program() const { return program_; }

 private:
  launcher::TempDir dir_;
  std::string program_;
  std::string log_;
  launcher::ScopedEnv logEnv_;
  launcher::ScopedEnv failEnv_;
  launcher::ScopedEnv faultEnv_;
};

}  // namespace standin
