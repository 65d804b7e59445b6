/*
 * Maps a run phase and a signal to an exit action.
 */
#include "core/termination.h"

namespace core {

TerminationAction terminationAction(RunPhase phase, int signalNumber) {
  constexpr int kSignalStatusBase = 128;
  if (phase == RunPhase::Window) return {true, 0};
  // SIGINT (2) gives 130.
  return {false, kSignalStatusBase + signalNumber};
}

}  // namespace core
