// TIBConfigService against the stand-in client library: what each failed
// call raises, with the library's own texts, and what survives it.
#include "standin_fixture.h"

namespace standin_tests {
namespace {

// ---- Failures -------------------------------------------------------------

struct FailureCase {
  const char* failing;
  std::vector<std::string> expectedCalls;  // the whole switch, then the release
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.failing; }

class StandInFailure : public StandIn, public testing::WithParamInterface<FailureCase> {};

// Each failed call raises the converted status, leaves no handle, and the
// release sends nothing more: no detach after a failed attach or start.
TEST_P(StandInFailure, RaisesAndLeavesNoConnection) {
  setEnv("KP_STANDIN_FAIL", GetParam().failing);
  setEnv("KP_STANDIN_CODE", "335544472");
  setEnv("KP_STANDIN_TEXTS", "refused by the stand-in.");
  bool raised = false;
  {
    TIBConfigService s(*binding_);
    configure(s, "x.fdb");
    try {
      s.SetActive(true);
      s.SetReadOnly(true);
      s.SetActive(false);
    } catch (const EIBError& e) {
      raised = true;
      EXPECT_EQ(e.IBErrorCode, 335544472);
      EXPECT_EQ(e.SQLCode, -902);
      EXPECT_STREQ(e.what(), "refused by the stand-in");
    }
    EXPECT_FALSE(s.Active());
    EXPECT_EQ(s.DatabaseName, "x.fdb");
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(calls(), GetParam().expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, StandInFailure,
    testing::Values(FailureCase{"attach", {kAttachLine}},
                    FailureCase{"start", {kAttachLine, "start 086a0500782e6664620d27"}},
                    FailureCase{"detach", {kAttachLine, "start 086a0500782e6664620d27", "detach"}}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.failing); });

// A fault inside the library becomes an ordinary failure that names the fault
// and the call. The library counts as broken from then on: nothing more goes
// into it, not the detach of the handle it gave, nor a later attach.
struct FaultCase {
  const char* faulting;
  std::vector<std::string> expectedCalls;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.faulting; }

class StandInFault : public StandIn, public testing::WithParamInterface<FaultCase> {};

TEST_P(StandInFault, FailsNamingTheFaultAndTheCallAndLeavesTheLibraryAlone) {
  setEnv("KP_STANDIN_FAULT", GetParam().faulting);
  {
    TIBConfigService s(*binding_);
    configure(s, "x.fdb");
    try {
      s.SetActive(true);
      s.SetReadOnly(true);
      ADD_FAILURE() << "the fault went unnoticed";
    } catch (const EIBClientError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Zugriffsverletzung in isc_service_") + GetParam().faulting);
    }
    EXPECT_FALSE(s.Active());
  }
  EXPECT_TRUE(binding_->broken());
  unsetEnv("KP_STANDIN_FAULT");
  {
    TIBConfigService again(*binding_);
    configure(again, "x.fdb");
    EXPECT_THROW(again.SetActive(true), EIBClientError);
  }
  EXPECT_EQ(calls(), GetParam().expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, StandInFault,
    testing::Values(FaultCase{"attach", {kAttachLine}},
                    FaultCase{"start", {kAttachLine, "start 086a0500782e6664620d27"}}),
    [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.faulting); });

TEST_F(StandIn, FailedReleaseDetachIsSwallowed) {
  setEnv("KP_STANDIN_FAIL", "detach");
  {
    TIBConfigService s(*binding_);
    configure(s, "x");
    s.SetActive(true);
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{kAttachLine, "detach"}));
}

TEST_F(StandIn, StartAfterAFailedStartGoesOutWithTheDroppedHandle) {
  setEnv("KP_STANDIN_FAIL", "start");
  TIBConfigService s(*binding_);
  configure(s, "x");
  s.SetActive(true);
  EXPECT_THROW(s.SetReadOnly(true), EIBError);
  unsetEnv("KP_STANDIN_FAIL");
  // No test of its own: the request reaches the library, which refuses handle 0.
  try {
    s.SetReadOnly(true);
    ADD_FAILURE() << "start with handle 0 succeeded";
  } catch (const EIBError& e) {
    EXPECT_EQ(e.IBErrorCode, 335544559);
  }
  EXPECT_EQ(calls().size(), 3u);
}

struct TextsCase {
  std::string texts;
  std::string message;
};

void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.texts.size() << " bytes of texts"; }

class StandInMessage : public StandIn, public testing::WithParamInterface<TextsCase> {};

TEST_P(StandInMessage, StatusTextsAreJoined) {
  setEnv("KP_STANDIN_FAIL", "attach");
  setEnv("KP_STANDIN_TEXTS", GetParam().texts);
  TIBConfigService s(*binding_);
  configure(s, "x");
  const EIBError e = attachError(s);
  EXPECT_EQ(std::string(e.what()), GetParam().message);
  EXPECT_EQ(e.IBErrorCode, 335544344);
}

INSTANTIATE_TEST_SUITE_P(Texts, StandInMessage,
                         testing::Values(TextsCase{"first text|second text.", "first text\r\nsecond text"},
                                         TextsCase{"one.", "one"}, TextsCase{"ends in LF\n|next", "ends in LF\nnext"},
                                         TextsCase{"a.|b|c..", "a.\r\nb\r\nc."}));

// The texts come from fb_interpret with the buffer's size where the library
// has it, since isc_interprete cannot be told where the buffer ends.
struct InterpretCase {
  const char* label;
  const std::string* library;
  const char* expectedCall;
};

void PrintTo(const InterpretCase& c, std::ostream* os) { *os << c.label; }

class StandInInterpret : public StandIn, public testing::WithParamInterface<InterpretCase> {};

TEST_P(StandInInterpret, TextsComeFromTheBoundedCallWhenPresent) {
  binding_ = bindingTo(*GetParam().library);
  setEnv("KP_STANDIN_FAIL", "attach");
  setEnv("KP_STANDIN_TEXTS", "first|second.");
  TIBConfigService s(*binding_);
  configure(s, "x");
  EXPECT_STREQ(attachError(s).what(), "first\r\nsecond");
  const std::string call = GetParam().expectedCall;
  EXPECT_EQ(interpretCalls(), (std::vector<std::string>{call, call, call}));
}

INSTANTIATE_TEST_SUITE_P(Libraries, StandInInterpret,
                         testing::Values(InterpretCase{"with_fb_interpret", &kStandIn, "fb_interpret 20480"},
                                         InterpretCase{"isc_interprete_only", &kNoFbInterpret, "isc_interprete"}),
                         [](const testing::TestParamInfo<InterpretCase>& param) {
                           return std::string(param.param.label);
                         });

TEST_F(StandIn, OverlongTextIsCutToTheBuffer) {
  setEnv("KP_STANDIN_FAIL", "attach");
  setEnv("KP_STANDIN_TEXTS", std::string(30000, 'w'));
  TIBConfigService s(*binding_);
  configure(s, "x");
  EXPECT_EQ(std::string(attachError(s).what()), std::string(20479, 'w'));
}

}  // namespace
}  // namespace standin_tests
