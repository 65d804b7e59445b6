// The Windows program in a directory of a test's own, with the stand-in
// client library beside it (KP_PROGRAM_EXE and KP_STANDIN_DLL name them),
// and what the stand-in logs for the program's calls, built from the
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

// The statistics action for the header page of path, which the program reads
// before its switch.
inline std::string statsLine(const std::string& path) {
  std::string request = "\x0b\x6a";
  request += static_cast<char>(path.size() & 0xFF);
  request += static_cast<char>((path.size() >> 8) & 0xFF);
  request += path;
  request += std::string("\x6c\x04\x00\x00\x00", 5);
  return "start " + testsupport::hex(request);
}

// The header read as the stand-in answers it by default: its output is
// empty, one query says so.
inline std::vector<std::string> headerReadCalls(const std::string& path, bool utf8FileName = false) {
  return {attachLine(utf8FileName), statsLine(path), "query 3e", "detach"};
}

// A whole switch of path that went through: the header read, then attach,
// the access-mode request and detach.
inline std::vector<std::string> switchCalls(const std::string& path, bool utf8FileName = false) {
  std::vector<std::string> calls = headerReadCalls(path, utf8FileName);
  for (const std::string& line : {attachLine(utf8FileName), startLine(path), std::string("detach")})
    calls.push_back(line);
  return calls;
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
