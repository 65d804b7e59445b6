// What the service layer's tests against the stand-in client library share:
// the fixture that points the stand-in at a log of the test's own, the
// libraries' paths, and the bytes written out by hand. The stand-in records
// every service call in a log file and fails the calls it is told to
// (tests/standin/standin_client.c). The same sources run on Linux and,
// cross-built, under Wine.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "service/client_binding.h"
#include "service/errors.h"
#include "service/ib_config_service.h"
#include "support/hex.h"

namespace standin_tests {

using service::ClientBinding;
using service::EIBClientError;
using service::EIBError;
using service::EOSError;
using service::TIBConfigService;
using service::TProtocol;

namespace fs = std::filesystem;

// Build paths are host paths; under Wine a Unix path is reached through drive Z:.
inline std::string libraryPath(const char* buildPath) {
#ifdef _WIN32
  if (buildPath[0] == '/') return std::string("Z:") + buildPath;
#endif
  return buildPath;
}

// The host's loader, which says why where it cannot load.
inline std::unique_ptr<host::SharedLibrary> hostLoader(const std::string& name, core::LibraryLoadFailure& failure) {
  return host::loadLibrary(name, &failure);
}

inline const std::string kStandIn = libraryPath(KP_STANDIN_CLIENT);
inline const std::string kPre6 = libraryPath(KP_STANDIN_PRE6);
inline const std::string kNoSqlCode = libraryPath(KP_STANDIN_NO_SQLCODE);
inline const std::string kNoFbInterpret = libraryPath(KP_STANDIN_NO_FB_INTERPRET);

inline void setEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

inline void unsetEnv(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

using testsupport::hex;

inline std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "sysdba" and "quillbark" under their tags, written out by hand.
inline const std::string kCredentialsSpb = "02021c06737973646261" "1d097175696c6c6261726b";
// "service_mgr"
inline const std::string kServiceMgrHex = "736572766963655f6d6772";
inline const std::string kAttachLine = "attach " + kServiceMgrHex + " " + kCredentialsSpb;

class StandIn : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = std::string("kp-standin-") + info->test_suite_name() + "-" + info->name();
    for (char& c : leaf)
      if (c == '/') c = '_';
    dir_ = fs::temp_directory_path() / leaf;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_ = dir_ / "calls.log";
    interpretLog_ = dir_ / "interpret.log";
    setEnv("KP_STANDIN_LOG", log_.string());
    setEnv("KP_STANDIN_INTERPRET_LOG", interpretLog_.string());
    unsetEnv("KP_STANDIN_FAIL");
    unsetEnv("KP_STANDIN_CODE");
    unsetEnv("KP_STANDIN_TEXTS");
    unsetEnv("KP_STANDIN_FAULT");
    unsetEnv("KP_STANDIN_ATTRIBUTES");
  }

  void TearDown() override {
    unsetEnv("KP_STANDIN_LOG");
    unsetEnv("KP_STANDIN_INTERPRET_LOG");
    unsetEnv("KP_STANDIN_FAIL");
    unsetEnv("KP_STANDIN_CODE");
    unsetEnv("KP_STANDIN_TEXTS");
    unsetEnv("KP_STANDIN_FAULT");
    unsetEnv("KP_STANDIN_ATTRIBUTES");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The error that an attach refused by the stand-in raises.
  static EIBError attachError(TIBConfigService& s) {
    try {
      s.SetActive(true);
    } catch (const EIBError& e) {
      return e;
    }
    ADD_FAILURE() << "attach did not fail";
    return EIBError(0, 0, "");
  }

  static std::unique_ptr<ClientBinding> bindingTo(const std::string& path) {
    return std::make_unique<ClientBinding>(hostLoader, std::vector<std::string>{path});
  }

  // The component as the read-only switch sets it up.
  static void configure(TIBConfigService& s, const std::string& databaseName) {
    s.DatabaseName = databaseName;
    s.Params.clear();
    s.Params.push_back("user_name=sysdba");
    s.Params.push_back("password=quillbark");
    s.LoginPrompt = false;
  }

  std::vector<std::string> calls() const { return readLines(log_); }
  std::vector<std::string> interpretCalls() const { return readLines(interpretLog_); }

  fs::path dir_;
  fs::path log_;
  fs::path interpretLog_;
  std::unique_ptr<ClientBinding> binding_ = bindingTo(kStandIn);
};

inline std::string nameOfLength(std::size_t n) {
  std::string name;
  for (std::size_t i = 0; i < n; ++i) name += static_cast<char>('a' + i % 26);
  return name;
}

}  // namespace standin_tests
