#include "service/ib_statistical_service.h"

#include <optional>
#include <utility>

#include "core/service_buffers.h"
#include "service/errors.h"

namespace service {

namespace {

// Far more than a header page's longest line; a longer one ends the output.
constexpr unsigned short kAnswerBufferSize = 16384;

}  // namespace

TIBStatisticalService::TIBStatisticalService() : TIBStatisticalService(processClientBinding()) {}

TIBStatisticalService::TIBStatisticalService(ClientBinding& binding) : TIBCustomService(binding) {}

void TIBStatisticalService::ServiceStart() {
  try {
    startRequest_ = core::buildHeaderStatisticsRequest(DatabaseName);
  } catch (const core::EncodingError& e) {
    throw EIBClientError(e.what());
  }
  eof_ = false;
  sendStartRequest();
}

std::string TIBStatisticalService::GetNextLine() {
  if (eof_) return {};
  const std::string items = core::serviceLineQueryItems();
  std::string answer(kAnswerBufferSize, '\0');
  const bool failed = binding_.call("isc_service_query", [&] {
    return api_.isc_service_query(threadStatusVector(), &handle_, nullptr, 0, nullptr,
                                  static_cast<unsigned short>(items.size()), items.data(), kAnswerBufferSize,
                                  answer.data());
  }) > 0;
  if (failed) {
    // As after a failed start: no connection is believed in any more.
    handle_ = 0;
    eof_ = true;
    raiseFromStatus();
  }
  std::optional<std::string> line = core::decodeServiceLine(answer);
  if (!line) {
    eof_ = true;
    return {};
  }
  return std::move(*line);
}

}  // namespace service
