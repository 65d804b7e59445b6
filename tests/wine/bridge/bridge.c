/*
 * The Firebird client for the Windows program under Wine that is the real
 * one: a Winelib DLL whose entry points call Debian's libfbclient.so.2, so
 * that the Windows build drives the real engine (in-process, or a server on
 * loopback) and gets the engine's own answers back.
 *
 * Built with winegcc as gds32.dll and as fbclient.dll (CMakeLists.txt): the
 * ELF part, <name>.dll.so, lies on WINEDLLPATH; a Wine fake DLL of the same
 * name lies where the program looks for its client, and Wine loads the ELF
 * part in its place. bridge.spec maps each exported name to a function of
 * this file's own (bridge_*), so nothing here shadows the real library's
 * symbols, which are reached through dlopen and dlsym only.
 *
 * It changes exactly one thing. A Windows program names the database as
 * Windows does (Z:\...), and the Linux engine needs the Unix path of the same
 * file. So in a start request whose action is isc_action_svc_properties or
 * isc_action_svc_db_stats and whose first item is isc_spb_dbname, the name is taken in the encoding the
 * attach announced (UTF-8 where its buffer carried isc_spb_utf8_filename,
 * else the ANSI code page), turned into the Unix path by
 * wine_get_unix_file_name, and sent in UTF-8. For the engine to read it so,
 * an attach buffer (version 2) without isc_spb_utf8_filename gets that item
 * appended (tag and an empty value). Everything else goes through byte for byte: the
 * status vectors, the handles, the return values, the error texts, and any
 * request that does not have that form, or whose name cannot be converted.
 * A wrong buffer therefore still reaches the engine as the program made it.
 */
#include <windows.h>

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <ibase.h>

typedef ISC_STATUS (*attach_fn)(ISC_STATUS *, unsigned short, const char *, isc_svc_handle *, unsigned short,
                                const char *);
typedef ISC_STATUS (*start_fn)(ISC_STATUS *, isc_svc_handle *, isc_svc_handle *, unsigned short, const char *);
typedef ISC_STATUS (*detach_fn)(ISC_STATUS *, isc_svc_handle *);
typedef ISC_STATUS (*query_fn)(ISC_STATUS *, isc_svc_handle *, isc_resv_handle *, unsigned short, const char *,
                               unsigned short, const char *, unsigned short, char *);
typedef ISC_LONG (*sqlcode_fn)(const ISC_STATUS *);
typedef ISC_LONG (*interprete_fn)(char *, const ISC_STATUS **);
typedef ISC_LONG (*interpret_fn)(char *, unsigned int, const ISC_STATUS **);
typedef ISC_STATUS (*rollback_retaining_fn)(ISC_STATUS *, isc_tr_handle *);

static struct {
  attach_fn attach;
  start_fn start;
  detach_fn detach;
  query_fn query;
  sqlcode_fn sqlcode;
  interprete_fn interprete;
  interpret_fn interpret;
  rollback_retaining_fn rollback_retaining;
} real;

/* Whether each open service handle's attach announced UTF-8 names. */
#define HANDLE_SLOTS 16
static struct {
  isc_svc_handle handle;
  BOOL utf8;
} slots[HANDLE_SLOTS];
static SRWLOCK slots_lock = SRWLOCK_INIT;

static void remember(isc_svc_handle handle, BOOL utf8) {
  int i, free_slot = -1;
  AcquireSRWLockExclusive(&slots_lock);
  for (i = 0; i < HANDLE_SLOTS; ++i) {
    if (slots[i].handle == handle) break;
    if (slots[i].handle == 0 && free_slot < 0) free_slot = i;
  }
  if (i == HANDLE_SLOTS) i = free_slot;
  if (i >= 0) {
    slots[i].handle = handle;
    slots[i].utf8 = utf8;
  }
  ReleaseSRWLockExclusive(&slots_lock);
}

static BOOL announced_utf8(isc_svc_handle handle) {
  BOOL utf8 = FALSE;
  AcquireSRWLockShared(&slots_lock);
  for (int i = 0; i < HANDLE_SLOTS; ++i)
    if (handle != 0 && slots[i].handle == handle) utf8 = slots[i].utf8;
  ReleaseSRWLockShared(&slots_lock);
  return utf8;
}

static void forget(isc_svc_handle handle) {
  AcquireSRWLockExclusive(&slots_lock);
  for (int i = 0; i < HANDLE_SLOTS; ++i)
    if (slots[i].handle == handle) slots[i].handle = 0;
  ReleaseSRWLockExclusive(&slots_lock);
}

static BOOL bind_real_library(void) {
  void *library = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "fbclient bridge: %s\n", dlerror());
    return FALSE;
  }
  real.attach = (attach_fn)dlsym(library, "isc_service_attach");
  real.start = (start_fn)dlsym(library, "isc_service_start");
  real.detach = (detach_fn)dlsym(library, "isc_service_detach");
  real.query = (query_fn)dlsym(library, "isc_service_query");
  real.sqlcode = (sqlcode_fn)dlsym(library, "isc_sqlcode");
  real.interprete = (interprete_fn)dlsym(library, "isc_interprete");
  real.interpret = (interpret_fn)dlsym(library, "fb_interpret");
  real.rollback_retaining = (rollback_retaining_fn)dlsym(library, "isc_rollback_retaining");
  if (!real.attach || !real.start || !real.detach || !real.query || !real.sqlcode || !real.interprete || !real.interpret ||
      !real.rollback_retaining) {
    fprintf(stderr, "fbclient bridge: libfbclient.so.2 lacks an entry point\n");
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  DisableThreadLibraryCalls(instance);
  return bind_real_library();
}

/* Whether a version-2 parameter buffer carries isc_spb_utf8_filename. Every
 * item of an attach buffer is a tag and a one-byte length. */
static BOOL carries_utf8_tag(const unsigned char *spb, unsigned short length) {
  if (length < 2 || spb[0] != isc_spb_version || spb[1] != isc_spb_current_version) return FALSE;
  for (unsigned at = 2; at + 2 <= length; at += 2u + spb[at + 1])
    if (spb[at] == isc_spb_utf8_filename) return TRUE;
  return FALSE;
}

ISC_STATUS WINAPI bridge_isc_service_attach(ISC_STATUS *status, unsigned short name_length, const char *name,
                                            isc_svc_handle *handle, unsigned short spb_length, const char *spb) {
  const BOOL tagged = carries_utf8_tag((const unsigned char *)spb, spb_length);
  char extended[0x10000];
  const char *sent = spb;
  unsigned short sent_length = spb_length;
  const BOOL version2 = spb != NULL && spb_length >= 2 && (unsigned char)spb[0] == isc_spb_version &&
                        (unsigned char)spb[1] == isc_spb_current_version;
  if (!tagged && version2 && spb_length <= sizeof extended - 2) {
    memcpy(extended, spb, spb_length);
    extended[spb_length] = (char)isc_spb_utf8_filename;
    extended[spb_length + 1] = 0;
    sent = extended;
    sent_length = (unsigned short)(spb_length + 2);
  }
  const ISC_STATUS result = real.attach(status, name_length, name, handle, sent_length, sent);
  if (handle != NULL && *handle != 0) remember(*handle, tagged);
  return result;
}

/* The Windows name in UTF-16, from the bytes the program sent. */
static WCHAR *windows_name(const char *bytes, int length, BOOL utf8) {
  const UINT code_page = utf8 ? CP_UTF8 : CP_ACP;
  const DWORD flags = MB_ERR_INVALID_CHARS;
  const int wide_length = MultiByteToWideChar(code_page, flags, bytes, length, NULL, 0);
  if (wide_length <= 0) return NULL;
  WCHAR *wide = HeapAlloc(GetProcessHeap(), 0, (wide_length + 1) * sizeof(WCHAR));
  if (wide == NULL) return NULL;
  MultiByteToWideChar(code_page, flags, bytes, length, wide, wide_length);
  wide[wide_length] = 0;
  return wide;
}

ISC_STATUS WINAPI bridge_isc_service_start(ISC_STATUS *status, isc_svc_handle *handle, isc_svc_handle *reserved,
                                           unsigned short length, const char *request) {
  const unsigned char *bytes = (const unsigned char *)request;
  if (request == NULL || length < 4 ||
      (bytes[0] != isc_action_svc_properties && bytes[0] != isc_action_svc_db_stats) || bytes[1] != isc_spb_dbname)
    return real.start(status, handle, reserved, length, request);
  const unsigned name_length = bytes[2] | (unsigned)bytes[3] << 8;
  if (name_length == 0 || 4u + name_length > length) return real.start(status, handle, reserved, length, request);

  WCHAR *wide = windows_name(request + 4, (int)name_length, handle != NULL && announced_utf8(*handle));
  char *unix_name = wide != NULL ? wine_get_unix_file_name(wide) : NULL;
  if (wide != NULL) HeapFree(GetProcessHeap(), 0, wide);
  const size_t unix_length = unix_name != NULL ? strlen(unix_name) : 0;
  const size_t rest = length - 4u - name_length;
  if (unix_name == NULL || unix_length > 0xFFFF || 4 + unix_length + rest > 0xFFFF) {
    if (unix_name != NULL) HeapFree(GetProcessHeap(), 0, unix_name);
    return real.start(status, handle, reserved, length, request);
  }
  char rewritten[0x10000];
  rewritten[0] = (char)bytes[0];
  rewritten[1] = (char)isc_spb_dbname;
  rewritten[2] = (char)(unix_length & 0xFF);
  rewritten[3] = (char)(unix_length >> 8);
  memcpy(rewritten + 4, unix_name, unix_length);
  memcpy(rewritten + 4 + unix_length, request + 4 + name_length, rest);
  HeapFree(GetProcessHeap(), 0, unix_name);
  return real.start(status, handle, reserved, (unsigned short)(4 + unix_length + rest), rewritten);
}

ISC_STATUS WINAPI bridge_isc_service_detach(ISC_STATUS *status, isc_svc_handle *handle) {
  const isc_svc_handle was = handle != NULL ? *handle : 0;
  const ISC_STATUS result = real.detach(status, handle);
  if (was != 0 && (handle == NULL || *handle == 0)) forget(was);
  return result;
}

ISC_STATUS WINAPI bridge_isc_service_query(ISC_STATUS *status, isc_svc_handle *handle, isc_resv_handle *reserved,
                                           unsigned short send_length, const char *send,
                                           unsigned short receive_length, const char *receive,
                                           unsigned short buffer_length, char *buffer) {
  return real.query(status, handle, reserved, send_length, send, receive_length, receive, buffer_length, buffer);
}

ISC_LONG WINAPI bridge_isc_sqlcode(const ISC_STATUS *status) { return real.sqlcode(status); }

ISC_LONG WINAPI bridge_isc_interprete(char *buffer, const ISC_STATUS **status) {
  return real.interprete(buffer, status);
}

ISC_LONG WINAPI bridge_fb_interpret(char *buffer, unsigned int size, const ISC_STATUS **status) {
  return real.interpret(buffer, size, status);
}

ISC_STATUS WINAPI bridge_isc_rollback_retaining(ISC_STATUS *status, isc_tr_handle *transaction) {
  return real.rollback_retaining(status, transaction);
}
