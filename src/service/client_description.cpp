// The client's object interface, reached from C++ without Firebird's headers
// (the Windows build has none), as those headers lay it out (cloop): an
// object begins with a pointer it does not use and then its table of
// methods; the table begins with a pointer it does not use and its version,
// then the methods in the order the interface declares them, each taking the
// object first. Methods are only ever added at a table's end, and the ones
// called here are in every version of their interface. They use the C
// calling convention (__cdecl on Windows), the default for these pointers.
#include "service/client_description.h"

#include <cstdint>

#include "host/text.h"

namespace service {

namespace {

using Unused = void*;
static_assert(sizeof(Unused) == sizeof(void (*)()), "a table entry holds a function pointer");

struct Object {
  Unused unused;
  const void* table;
};

struct TableHead {
  Unused unused;
  std::uintptr_t version;
};

// IMaster, up to getConfigManager.
struct MasterTable {
  TableHead head;
  Unused getStatus, getDispatcher, getPluginManager, getTimerControl, getDtc, registerAttachment,
      registerTransaction, getMetadataBuilder, serverMode;
  Object* (*getUtilInterface)(Object* self);
  Object* (*getConfigManager)(Object* self);
};

// IUtil, up to getClientVersion: the major version in the second byte, the minor in the first.
struct UtilTable {
  TableHead head;
  Unused getFbVersion, loadBlob, dumpBlob, getPerfCounters, executeCreateDatabase, decodeDate, decodeTime,
      encodeDate, encodeTime, formatStatus;
  unsigned (*getClientVersion)(Object* self);
};

// IConfigManager, up to getDirectory.
struct ConfigManagerTable {
  TableHead head;
  const char* (*getDirectory)(Object* self, unsigned code);
};

// IConfigManager::DIR_PLUGINS
constexpr unsigned kPluginDirectory = 16;

template <typename Table>
const Table* tableOf(const Object* object) {
  return object == nullptr ? nullptr : static_cast<const Table*>(object->table);
}

}  // namespace

ClientDescription describeClient(ClientBinding& binding) {
  ClientDescription description;
  const ClientApi& api = binding.bind();
  if (api.fb_get_master_interface == nullptr) return description;

  // Each call hands back plain values only: nothing is built inside the guard.
  Object* const master = binding.call("fb_get_master_interface",
                                      [&api] { return static_cast<Object*>(api.fb_get_master_interface()); });
  const MasterTable* masterTable = tableOf<MasterTable>(master);
  if (masterTable == nullptr) return description;

  Object* const util = binding.call("IMaster::getUtilInterface", [&] { return masterTable->getUtilInterface(master); });
  if (const UtilTable* utilTable = tableOf<UtilTable>(util)) {
    const unsigned version = binding.call("IUtil::getClientVersion", [&] { return utilTable->getClientVersion(util); });
    description.major = version >> 8;
    description.minor = version & 0xFF;
  }

  Object* const config = binding.call("IMaster::getConfigManager", [&] { return masterTable->getConfigManager(master); });
  if (const ConfigManagerTable* configTable = tableOf<ConfigManagerTable>(config)) {
    const char* directory =
        binding.call("IConfigManager::getDirectory", [&] { return configTable->getDirectory(config, kPluginDirectory); });
    if (directory != nullptr) description.pluginDirectory = host::textFromClientLibrary(directory);
  }
  return description;
}

}  // namespace service
