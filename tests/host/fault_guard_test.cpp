// The fault guard itself: a processor fault inside a guarded call comes back
// as the fault and the program goes on; a call without a fault is left alone.
#include "host/fault_guard.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "fault_makers.h"

namespace {

using faulttest::FaultCase;

class FaultGuard : public testing::TestWithParam<FaultCase> {};

// Twice in a row: a caught fault leaves nothing behind that would let the
// next one through (a signal left blocked, a handler left out).
TEST_P(FaultGuard, TheFaultComesBackAsTheAnswer) {
  for (int round = 0; round < 2; ++round) {
    bool reachedTheEnd = false;
    auto call = [&reachedTheEnd] {
      GetParam().raise();
      reachedTheEnd = true;
    };
    EXPECT_EQ(host::runFaultGuarded(call), std::optional(GetParam().expected)) << "round " << round;
    EXPECT_FALSE(reachedTheEnd) << "the call went on after its fault";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultGuard, testing::ValuesIn(faulttest::faultCases()),
                         [](const testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });

TEST(FaultGuardCall, WithoutAFaultRunsOnceAndAnswersNothing) {
  int runs = 0;
  auto call = [&runs] { ++runs; };
  EXPECT_EQ(host::runFaultGuarded(call), std::nullopt);
  EXPECT_EQ(runs, 1);
}

TEST(FaultGuardCall, AnExceptionPassesThroughAndTheGuardStillWorksAfterIt) {
  auto throwing = [] { throw std::runtime_error("from inside"); };
  EXPECT_THROW(host::runFaultGuarded(throwing), std::runtime_error);
  auto faulting = [] { faulttest::writeThroughNull(); };
  EXPECT_EQ(host::runFaultGuarded(faulting), std::optional(core::Fault::AccessViolation));
}

TEST(FaultGuardCall, AnInnerGuardCatchesItsOwnFaultAndTheOuterCallGoesOn) {
  std::optional<core::Fault> inner;
  bool outerWentOn = false;
  auto outer = [&] {
    auto faulting = [] { faulttest::divideByZero(); };
    inner = host::runFaultGuarded(faulting);
    outerWentOn = true;
  };
  EXPECT_EQ(host::runFaultGuarded(outer), std::nullopt);
  EXPECT_EQ(inner, std::optional(core::Fault::DivisionByZero));
  EXPECT_TRUE(outerWentOn);
}

}  // namespace
