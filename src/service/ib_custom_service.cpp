// The service handle is the component's whole connection state: Active reads
// it, and every failed call leaves it 0, so a component never believes in a
// connection that the client library has given up.
#include "service/ib_custom_service.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/client_lines.h"
#include "core/service_buffers.h"
#include "host/text.h"
#include "service/errors.h"

namespace service {

namespace {

// fb_interpret and isc_interprete both write into a buffer of this size.
constexpr unsigned int kMessageBufferSize = 20480;

constexpr std::string_view kLocalServiceName = "service_mgr";

// Runs at scope exit whatever the outcome: the cleanup that must happen
// whether a call succeeded, failed, or threw from a substitute.
template <typename F>
class AtExit {
 public:
  explicit AtExit(F f) : f_(std::move(f)) {}
  ~AtExit() { f_(); }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;

 private:
  F f_;
};

}  // namespace

StatusVector& threadStatusVector() {
  thread_local StatusVector statusVector{};
  return statusVector;
}

TIBCustomService::TIBCustomService(ClientBinding& binding) : binding_(binding), api_(binding.bind()) {}

TIBCustomService::~TIBCustomService() {
  if (handle_ == 0) return;
  try {
    detach();
  } catch (...) {
    // Releasing cannot report; the handle is gone either way.
  }
}

void TIBCustomService::SetActive(bool value) {
  if (value == Active()) return;
  if (value) {
    attach();
  } else {
    detach();
  }
}

void TIBCustomService::attach() {
  if (LoginPrompt) {
    throw EIBClientError(core::loginPromptText());
  }
  if (Protocol != TProtocol::Local) throw EIBClientError(core::onlyLocalServerText());
  // Built afresh for each attach: a component attaches once in its life.
  std::string spb;
  try {
    spb = core::buildServiceParameterBuffer(Params, Utf8FileName);
  } catch (const core::EncodingError& e) {
    throw EIBClientError(e.what());
  }
  const std::string name(kLocalServiceName);

  handle_ = 0;
  // Whatever a failed or faulted attach left in the handle is no connection.
  bool failed = true;
  AtExit dropHandleOnFailure([this, &failed] {
    if (failed) handle_ = 0;
  });
  failed = binding_.call("isc_service_attach", [&] {
    return api_.isc_service_attach(threadStatusVector(), static_cast<unsigned short>(name.size()), name.c_str(),
                                   &handle_, static_cast<unsigned short>(spb.size()), spb.data());
  }) > 0;
  if (failed) raiseFromStatus();
}

void TIBCustomService::detach() {
  AtExit dropHandle([this] { handle_ = 0; });
  if (binding_.call("isc_service_detach",
                    [this] { return api_.isc_service_detach(threadStatusVector(), &handle_); }) > 0)
    raiseFromStatus();
}

void TIBCustomService::sendStartRequest() {
  AtExit emptyRequest([this] { startRequest_.clear(); });
  bool failed = true;
  AtExit dropHandleOnFailure([this, &failed] {
    if (failed) handle_ = 0;
  });
  const std::string buffer = startRequest_;
  failed = binding_.call("isc_service_start", [&] {
    return api_.isc_service_start(threadStatusVector(), &handle_, nullptr, static_cast<unsigned short>(buffer.size()),
                                  buffer.data());
  }) > 0;
  if (failed) raiseFromStatus();
}

void TIBCustomService::raiseFromStatus() {
  const ISC_STATUS* status = threadStatusVector();
  const long sqlCode = binding_.call("isc_sqlcode", [status, this] { return api_.isc_sqlcode(status); });
  const long errorCode = static_cast<long>(status[1]);

  std::vector<std::string> texts;
  std::string buffer(kMessageBufferSize, '\0');
  const ISC_STATUS* cursor = status;
  // Each text consumes at least one entry of the vector, so a library that
  // never reports the end cannot keep this loop going.
  for (int i = 0; i < kStatusLength; ++i) {
    const ISC_LONG length =
        api_.fb_interpret != nullptr
            ? binding_.call("fb_interpret",
                            [&] { return api_.fb_interpret(buffer.data(), kMessageBufferSize, &cursor); })
            : binding_.call("isc_interprete", [&] { return api_.isc_interprete(buffer.data(), &cursor); });
    if (length <= 0) break;
    texts.push_back(host::textFromClientLibrary(buffer.c_str()));
  }
  throw EIBError(sqlCode, errorCode, core::joinStatusTexts(texts));
}

}  // namespace service
