// The processor faults that a guarded call into the client library can end
// in, and how a failure names them to the user.
#pragma once
#include <string>
#include <string_view>

namespace core {

enum class Fault {
  AccessViolation,
  IllegalInstruction,
  PrivilegedInstruction,
  DivisionByZero,
  MisalignedData,
  BusError,
  ArithmeticError,
};

// The fault's German name, as the program's other messages are German.
std::string_view faultName(Fault fault);

// "<fault> in <call>", e.g. "Zugriffsverletzung in isc_service_attach".
std::string faultMessage(Fault fault, std::string_view call);

}  // namespace core
