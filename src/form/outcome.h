// What the patch run found, as everything that shows it reads it; what
// follows from the outcome's kind is core's (core/outcome.h).
#pragma once
#include <string>

#include "core/outcome.h"

namespace form {

using core::OutcomeKind;

struct Outcome {
  std::string path;  // the target path as the program used it (UTF-8)
  OutcomeKind kind;
  // Not switched: the caught error's message. Switched: a warning, where the
  // engine refused and the database is read-only all the same; else empty.
  std::string reason;  // UTF-8
};

// The outcome report (core::reportText) of this outcome.
inline std::string reportText(const Outcome& outcome) {
  return core::reportText(outcome.path, outcome.kind, outcome.reason);
}

}  // namespace form
