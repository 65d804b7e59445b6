// Binding of the client library: load it by name, look up the entry points
// the service layer calls, and keep it until the process ends. A binding that
// fails keeps nothing, so the next attempt starts from scratch and never
// calls an entry point that an earlier attempt found missing.
#include "service/client_binding.h"

#include <utility>

#include "core/client_lines.h"
#include "core/faults.h"
#include "host/fault_guard.h"
#include "service/errors.h"

namespace service {

namespace {

// ERROR_PROC_NOT_FOUND: reported when the system keeps no code for a missing entry point.
constexpr int kEntryPointNotFound = 127;

// A client older than version 6 has no Services API. Its service calls are
// replaced by these, so the first one reached fails with a readable reason
// instead of jumping through a null pointer.
[[noreturn]] void unsupported(const char* call) {
  throw EIBClientError(core::callNotSupportedText(call));
}

ISC_STATUS KP_CLIENT_CALL attachSubstitute(ISC_STATUS*, unsigned short, const char*, isc_svc_handle*,
                                           unsigned short, const char*) {
  unsupported("isc_service_attach");
}

ISC_STATUS KP_CLIENT_CALL startSubstitute(ISC_STATUS*, isc_svc_handle*, isc_svc_handle*, unsigned short,
                                          const char*) {
  unsupported("isc_service_start");
}

ISC_STATUS KP_CLIENT_CALL detachSubstitute(ISC_STATUS*, isc_svc_handle*) {
  unsupported("isc_service_detach");
}

ISC_STATUS KP_CLIENT_CALL querySubstitute(ISC_STATUS*, isc_svc_handle*, isc_svc_handle*, unsigned short,
                                          const char*, unsigned short, const char*, unsigned short, char*) {
  unsupported("isc_service_query");
}

template <typename Fn>
Fn lookUp(const host::SharedLibrary& library, const char* name) {
  return reinterpret_cast<Fn>(library.symbol(name));
}

template <typename Fn>
Fn demand(const host::SharedLibrary& library, const char* name) {
  Fn fn = lookUp<Fn>(library, name);
  if (fn == nullptr) {
    const host::LookupFailure failure = library.lastLookupFailure();
    throw EOSError(failure.code != 0 ? failure.code : kEntryPointNotFound,
                   core::entryPointMissingText(name, failure.text));
  }
  return fn;
}

}  // namespace

ClientBinding::ClientBinding(LibraryLoader loader, std::vector<std::string> names, core::LibrarySearch search,
                             RegistryReader registry)
    : loader_(std::move(loader)), names_(std::move(names)), search_(std::move(search)), registry_(std::move(registry)) {}

const ClientApi& ClientBinding::bind() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (library_) return api_;

  std::unique_ptr<host::SharedLibrary> library;
  std::vector<core::LibraryLoadFailure> failures;
  for (const std::string& name : names_) {
    core::LibraryLoadFailure failure;
    library = loader_(name, failure);
    if (library) break;
    failure.name = name;
    failures.push_back(std::move(failure));
  }
  // Only administrators write where the registry is read, and the files are
  // loaded by full path: nothing of the working directory can come in.
  std::optional<core::FirebirdRegistry> registered = !library && registry_ ? registry_() : std::nullopt;
  if (registered) {
    for (const std::string& file : core::registeredClientFiles(registered->root)) {
      core::LibraryLoadFailure failure;
      library = loader_(file, failure);
      if (library) break;
      failure.name = file;
      registered->failures.push_back(std::move(failure));
    }
  }
  if (!library)
    throw EIBClientError(core::libraryLoadReason(failures, search_, registered ? &*registered : nullptr));

  // Filled completely before anything is kept: a throw here drops the library.
  ClientApi api;
  api.isc_sqlcode = demand<isc_sqlcode_fn>(*library, "isc_sqlcode");
  api.isc_interprete = demand<isc_interprete_fn>(*library, "isc_interprete");
  api.fb_interpret = lookUp<fb_interpret_fn>(*library, "fb_interpret");
  api.fb_get_master_interface = lookUp<fb_get_master_interface_fn>(*library, "fb_get_master_interface");
  if (library->symbol("isc_rollback_retaining") == nullptr) {
    api.isc_service_attach = attachSubstitute;
    api.isc_service_start = startSubstitute;
    api.isc_service_detach = detachSubstitute;
    api.isc_service_query = querySubstitute;
  } else {
    api.isc_service_attach = demand<isc_service_attach_fn>(*library, "isc_service_attach");
    api.isc_service_start = demand<isc_service_start_fn>(*library, "isc_service_start");
    api.isc_service_detach = demand<isc_service_detach_fn>(*library, "isc_service_detach");
    // Only the header read asks for a service's output; a library without
    // the query still makes the switch.
    api.isc_service_query = lookUp<isc_service_query_fn>(*library, "isc_service_query");
    if (api.isc_service_query == nullptr) api.isc_service_query = querySubstitute;
  }

  api_ = api;
  library_ = std::move(library);
  return api_;
}

void ClientBinding::callUnderFaultGuard(const char* name, void (*guarded)(void*), void* context) {
  if (broken_) {
    throw EIBClientError(core::libraryLockedText(name));
  }
  if (const auto fault = host::runFaultGuarded(guarded, context)) {
    broken_ = true;
    throw EIBClientError(core::faultMessage(*fault, name));
  }
}

ClientBinding& processClientBinding() {
  static ClientBinding binding(
      [](const std::string& name, core::LibraryLoadFailure& failure) { return host::loadLibrary(name, &failure); },
      host::clientLibraryNames(), host::clientLibrarySearch(), host::registeredFirebird);
  return binding;
}

bool clientLibraryBroken() { return processClientBinding().broken(); }

}  // namespace service
