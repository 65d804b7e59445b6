// Binding of the client library's entry points, once per process.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/firebird_registry.h"
#include "core/library_load_failure.h"
#include "host/host.h"
#include "service/client_api.h"

namespace service {

struct ClientApi {
  isc_service_attach_fn isc_service_attach = nullptr;
  isc_service_start_fn isc_service_start = nullptr;
  isc_service_detach_fn isc_service_detach = nullptr;
  isc_service_query_fn isc_service_query = nullptr;  // a substitute that fails where the library lacks it
  isc_sqlcode_fn isc_sqlcode = nullptr;
  isc_interprete_fn isc_interprete = nullptr;
  fb_interpret_fn fb_interpret = nullptr;  // optional; bounded by the buffer's size
  fb_get_master_interface_fn fb_get_master_interface = nullptr;  // optional; Firebird 3 and later
};

// Loads a library by name; where it cannot, says why in the failure
// (host::loadLibrary is one).
using LibraryLoader =
    std::function<std::unique_ptr<host::SharedLibrary>(const std::string& name, core::LibraryLoadFailure& failure)>;

// Reads where Firebird's installer says its client is (host::registeredFirebird
// is one); nothing where the system keeps no such record.
using RegistryReader = std::function<std::optional<core::FirebirdRegistry>()>;

class ClientBinding {
 public:
  // search says, for the reason of a failed load, where the loader looks for
  // the names (empty where the names say it themselves: full paths), the
  // package that brings them and the program's machine. Where no name loads
  // and a registry reader is given, the files of the installation it names
  // (core::registeredClientFiles) are loaded by full path, in order.
  ClientBinding(LibraryLoader loader, std::vector<std::string> names, core::LibrarySearch search = {},
                RegistryReader registry = {});
  // Loads and binds at the first call; a failure leaves nothing bound, so the
  // next call tries again. Throws EIBClientError or EOSError.
  const ClientApi& bind();

  // Every call into the bound library goes through here, under the fault
  // guard. A processor fault inside it fails the call with an error that
  // names the fault and the call, and leaves the library broken: from then on
  // no call reaches it and each fails at once. Throws EIBClientError.
  template <typename Call>
  auto call(const char* name, Call&& makeCall) {
    std::invoke_result_t<Call&> result{};
    // Holds nothing to destroy, as the guard demands of what it runs.
    auto guarded = [&result, &makeCall] { result = makeCall(); };
    callUnderFaultGuard(name, [](void* context) { (*static_cast<decltype(guarded)*>(context))(); }, &guarded);
    return result;
  }

  // True once a call has faulted.
  bool broken() const { return broken_; }

 private:
  void callUnderFaultGuard(const char* name, void (*guarded)(void*), void* context);

  LibraryLoader loader_;
  std::vector<std::string> names_;
  core::LibrarySearch search_;
  RegistryReader registry_;
  std::unique_ptr<host::SharedLibrary> library_;
  ClientApi api_;
  std::mutex mutex_;
  std::atomic<bool> broken_{false};
};

// The process's binding: the host's loader, client library names and what
// the host knows of where they come from. The library stays loaded until the process ends.
ClientBinding& processClientBinding();

// True when the process's client library faulted: its teardown at the end of
// the process must not run.
bool clientLibraryBroken();

}  // namespace service
