#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "fault_makers.h"

namespace faulttest {

namespace {

// x86 raises no alignment fault while alignment checking is off, as it is
// for Windows programs; the code is raised as the system would raise it.
void misalignedData() { RaiseException(EXCEPTION_DATATYPE_MISALIGNMENT, 0, 0, nullptr); }

}  // namespace

std::vector<FaultCase> faultCases() {
  return {
      {"WriteThroughNull", writeThroughNull, core::Fault::AccessViolation},
      {"DivideByZero", divideByZero, core::Fault::DivisionByZero},
      {"UndefinedInstruction", undefinedInstruction, core::Fault::IllegalInstruction},
      {"PrivilegedInstruction", privilegedInstruction, core::Fault::PrivilegedInstruction},
      {"MisalignedData", misalignedData, core::Fault::MisalignedData},
  };
}

}  // namespace faulttest
