/*
 * Recognises an information request only when exactly one argument follows the program's name; any
 * other count, or any other word, means an ordinary run.
 */
#include "core/information_request.h"

namespace core {

InformationRequest informationRequest(const std::vector<std::string>& tokens, InformationSwitches switches) {
  if (tokens.size() != 2) return InformationRequest::None;
  if (tokens[1] == "--help") return InformationRequest::Help;
  if (switches == InformationSwitches::Windows && tokens[1] == "/?") return InformationRequest::Help;
  if (tokens[1] == "--version") return InformationRequest::Version;
  return InformationRequest::None;
}

}  // namespace core
