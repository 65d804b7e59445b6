/*
 * Checks that each fault kind maps to its German message, with the failing call's name added after
 * "in". One table drives one parameterised test.
 */
#include "core/faults.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "support/case_name.h"

namespace {

struct FaultCase {
  const char* name;
  core::Fault fault;
  std::string_view message;  // for a fault in isc_service_attach
};

using testdata::PrintTo;

// Seven fault kinds, each paired with the exact message for a fault inside isc_service_attach;
// ValuesIn takes the array as it stands.
const FaultCase kFaults[] = {
    {"AccessViolation", core::Fault::AccessViolation, "Zugriffsverletzung in isc_service_attach"},
    {"IllegalInstruction", core::Fault::IllegalInstruction, "Ungültiger Befehl in isc_service_attach"},
    {"PrivilegedInstruction", core::Fault::PrivilegedInstruction, "Privilegierter Befehl in isc_service_attach"},
    {"DivisionByZero", core::Fault::DivisionByZero, "Division durch Null in isc_service_attach"},
    {"MisalignedData", core::Fault::MisalignedData, "Falsch ausgerichtete Daten in isc_service_attach"},
    {"BusError", core::Fault::BusError, "Busfehler in isc_service_attach"},
    {"ArithmeticError", core::Fault::ArithmeticError, "Arithmetikfehler in isc_service_attach"},
};

class FaultMessageTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultMessageTest, NamesTheFaultAndTheCall) {
  // The call name is passed in, so the expected text shows where it lands: at the end, after "in".
  EXPECT_EQ(core::faultMessage(GetParam().fault, "isc_service_attach"), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, FaultMessageTest, ::testing::ValuesIn(kFaults), testdata::ByNameField{});

}  // namespace
