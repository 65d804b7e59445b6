/*
 * Picks the usage or the version line and writes it to standard output.
 */
#include "program/information.h"

#include "host/standard_streams.h"

namespace program {

std::string versionText() { return std::string("kestrum-patch ") + KP_VERSION + "\n"; }

int printInformation(core::InformationRequest request, const std::string& usage) {
  const std::string text = request == core::InformationRequest::Help ? usage : versionText();
  // An empty result from the writer counts as written and gives 0; anything else gives 1.
  return host::writeStandardOutput(text).empty() ? 0 : 1;
}

}  // namespace program
