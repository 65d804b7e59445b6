/*
 * Maps each processor fault to a German name and joins it with the call it happened in, giving the
 * message that a guarded call's failure carries.
 */
#include "core/faults.h"

namespace core {

std::string_view faultName(Fault fault) {
  switch (fault) {
    case Fault::AccessViolation:
      return "Zugriffsverletzung";
    case Fault::IllegalInstruction:
      return "Ungültiger Befehl";
    case Fault::PrivilegedInstruction:
      return "Privilegierter Befehl";
    case Fault::DivisionByZero:
      return "Division durch Null";
    case Fault::MisalignedData:
      return "Falsch ausgerichtete Daten";
    case Fault::BusError:
      return "Busfehler";
    case Fault::ArithmeticError:
      return "Arithmetikfehler";
  }
  // Reached only for a value outside the enumerators, which then still gets a generic name.
  return "Prozessorfehler";
}

std::string faultMessage(Fault fault, std::string_view call) {
  std::string message(faultName(fault));
  message += " in ";
  message += call;
  return message;
}

}  // namespace core
