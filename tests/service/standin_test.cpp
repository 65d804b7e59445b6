// TIBConfigService against the stand-in client library: what exactly is
// handed to the library, in which order, and what each state sends.
#include "standin_fixture.h"

namespace standin_tests {
namespace {

// ---- The bytes on the wire ------------------------------------------------

struct NameCase {
  std::size_t length;
  bool readOnly;
  std::string headHex;  // tag and length bytes of the name item, by hand
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.length << (c.readOnly ? " read-only" : " read-write");
}

class StandInRequest : public StandIn, public testing::WithParamInterface<NameCase> {};

TEST_P(StandInRequest, SwitchSendsAttachStartDetachWithExactBytes) {
  const NameCase& c = GetParam();
  const std::string name = nameOfLength(c.length);
  {
    TIBConfigService s(*binding_);
    configure(s, name);
    s.SetActive(true);
    EXPECT_TRUE(s.Active());
    s.SetReadOnly(c.readOnly);
    EXPECT_TRUE(s.Active());
    s.SetActive(false);
    EXPECT_FALSE(s.Active());
  }
  const std::string request = "08" + c.headHex + hex(name) + (c.readOnly ? "0d27" : "0d28");
  EXPECT_EQ(calls(), (std::vector<std::string>{kAttachLine, "start " + request, "detach"}));
}

INSTANTIATE_TEST_SUITE_P(NameLengths, StandInRequest,
                         testing::Values(NameCase{0, true, ""}, NameCase{14, true, "6a0e00"},
                                         NameCase{14, false, "6a0e00"}, NameCase{255, true, "6aff00"},
                                         NameCase{256, true, "6a0001"}, NameCase{65529, true, "6af9ff"}));

// A name whose request cannot carry its length in the start call's 16 bits is
// refused before the request goes out; the connection stays as it was.
class StandInRefusedName : public StandIn, public testing::WithParamInterface<std::size_t> {};

TEST_P(StandInRefusedName, NothingIsSent) {
  {
    TIBConfigService s(*binding_);
    configure(s, nameOfLength(GetParam()));
    s.SetActive(true);
    EXPECT_THROW(s.SetReadOnly(true), EIBClientError);
    EXPECT_TRUE(s.Active());
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{kAttachLine, "detach"}));
}

INSTANTIATE_TEST_SUITE_P(NameLengths, StandInRefusedName, testing::Values(65530u, 65535u, 65536u));

TEST_F(StandIn, RelativeNameIsSentAsWritten) {
  TIBConfigService s(*binding_);
  configure(s, "Kestrum.DAT");
  s.SetActive(true);
  s.SetReadOnly(true);
  EXPECT_EQ(calls().at(1), "start 086a0b004b65737472756d2e4441540d27");
}

struct ParamsCase {
  std::vector<std::string> params;
  std::string spbHex;
};

void PrintTo(const ParamsCase& c, std::ostream* os) { *os << c.params.size() << " lines"; }

class StandInParams : public StandIn, public testing::WithParamInterface<ParamsCase> {};

TEST_P(StandInParams, AttachCarriesTheParameterBuffer) {
  TIBConfigService s(*binding_);
  s.Params = GetParam().params;
  s.LoginPrompt = false;
  s.SetActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"attach " + kServiceMgrHex + " " + GetParam().spbHex}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StandInParams,
    testing::Values(ParamsCase{{}, "0202"}, ParamsCase{{"user_name=sysdba", "password=quillbark"}, kCredentialsSpb},
                    ParamsCase{{"password=a=b c"}, "02021d05613d622063"}, ParamsCase{{"user_name="}, "02021c00"},
                    ParamsCase{{"password=" + std::string(255, 'x')}, "02021dff" + hex(std::string(255, 'x'))}));

struct RefusedParamsCase {
  const char* label;
  std::vector<std::string> params;
};

void PrintTo(const RefusedParamsCase& c, std::ostream* os) { *os << c.label; }

class StandInRefusedParams : public StandIn, public testing::WithParamInterface<RefusedParamsCase> {};

TEST_P(StandInRefusedParams, AttachIsRefusedBeforeAnythingIsSent) {
  TIBConfigService s(*binding_);
  s.Params = GetParam().params;
  s.LoginPrompt = false;
  EXPECT_THROW(s.SetActive(true), EIBClientError);
  EXPECT_FALSE(s.Active());
  EXPECT_TRUE(calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, StandInRefusedParams,
                         testing::Values(RefusedParamsCase{"value of 256 bytes", {"password=" + std::string(256, 'x')}},
                                         RefusedParamsCase{"other name", {"user_name=sysdba", "role=RDB$ADMIN"}},
                                         RefusedParamsCase{"no equals sign", {"sysdba"}}));

// Only the local server is asked: "service_mgr" whatever ServerName holds,
// and another protocol refused before anything is sent.
TEST_F(StandIn, LocalIsServiceMgrWhateverTheServerName) {
  TIBConfigService s(*binding_);
  configure(s, "x");
  s.ServerName = "dbhost";
  s.SetActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"attach " + hex("service_mgr") + " " + kCredentialsSpb}));
}

TEST_F(StandIn, OtherProtocolsAreRefusedBeforeAnythingIsSent) {
  for (const TProtocol protocol : {TProtocol::TCP, TProtocol::NamedPipe, TProtocol::SPX}) {
    TIBConfigService s(*binding_);
    configure(s, "x");
    s.Protocol = protocol;
    s.ServerName = "dbhost";
    EXPECT_THROW(s.SetActive(true), EIBClientError);
    EXPECT_FALSE(s.Active());
  }
  EXPECT_EQ(calls(), std::vector<std::string>{});
}

// ---- The states -----------------------------------------------------------

TEST_F(StandIn, FreshComponentHoldsTheDocumentedDefaults) {
  TIBConfigService s(*binding_);
  EXPECT_FALSE(s.Active());
  EXPECT_TRUE(s.LoginPrompt);
  EXPECT_EQ(s.Protocol, TProtocol::Local);
  EXPECT_TRUE(s.DatabaseName.empty());
  EXPECT_TRUE(s.Params.empty());
  EXPECT_TRUE(s.ServerName.empty());
}

TEST_F(StandIn, WritingTheCurrentValueOfActiveSendsNothing) {
  {
    TIBConfigService s(*binding_);
    configure(s, "x");
    s.SetActive(false);
    EXPECT_TRUE(calls().empty());
    s.SetActive(true);
    s.SetActive(true);
    EXPECT_TRUE(s.Active());
    s.SetActive(false);
    s.SetActive(false);
    EXPECT_FALSE(s.Active());
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{kAttachLine, "detach"}));
}

TEST_F(StandIn, LoginPromptRefusesTheAttachBeforeAnythingIsSent) {
  TIBConfigService s(*binding_);
  configure(s, "x");
  s.LoginPrompt = true;
  EXPECT_THROW(s.SetActive(true), EIBClientError);
  EXPECT_FALSE(s.Active());
  EXPECT_TRUE(calls().empty());
}

TEST_F(StandIn, ReleaseWhileConnectedDetachesFirst) {
  {
    TIBConfigService s(*binding_);
    configure(s, "x");
    s.SetActive(true);
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{kAttachLine, "detach"}));
}

TEST_F(StandIn, ReleaseWithoutConnectionSendsNothing) {
  { TIBConfigService s(*binding_); }
  EXPECT_TRUE(calls().empty());
}

TEST_F(StandIn, ParameterBufferIsRebuiltWhenParamsChange) {
  TIBConfigService s(*binding_);
  configure(s, "x");
  s.SetActive(true);
  s.SetActive(false);
  s.SetActive(true);
  s.SetActive(false);
  s.Params.back() = "password=new";
  s.SetActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{kAttachLine, "detach", kAttachLine, "detach",
                                               "attach " + kServiceMgrHex + " 02021c067379736462611d036e6577"}));
}

// A name in UTF-8: the attach says so at the end of its buffer, the start
// request carries the name's bytes as they are, and a later attach without
// the flag goes out without the tag again.
TEST_F(StandIn, Utf8FileNameEndsTheAttachBufferWithItsTag) {
  TIBConfigService s(*binding_);
  configure(s, "D:\\\xC4\x80nna.fdb");
  s.Utf8FileName = true;
  s.SetActive(true);
  s.SetReadOnly(true);
  s.SetActive(false);
  s.Utf8FileName = false;
  s.SetActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"attach " + kServiceMgrHex + " " + kCredentialsSpb + "7600",
                                               "start 086a0c00" + hex("D:\\\xC4\x80nna.fdb") + "0d27", "detach",
                                               kAttachLine}));
}

}  // namespace
}  // namespace standin_tests
