/*
 * Stand-in for the Firebird client library, for tests that must see the exact
 * bytes the program hands over, or make a call fail on purpose. The same
 * source builds libfbclient.so.2 on Linux and gds32.dll on Windows.
 *
 * It only records and answers; it talks to no server. Its behaviour is set by
 * environment variables, read again at every call, so a test can change them
 * between calls and a program started under Wine inherits them:
 *
 *   KP_STANDIN_LOG    file to which each service call appends one line, opened
 *                     and closed per call:
 *                       attach <service name hex> <parameter buffer hex>
 *                       start <request hex>
 *                       query <receive items hex>
 *                       detach
 *                     Hex is lowercase without separators, and covers exactly
 *                     the length the caller passed.
 *   KP_STANDIN_FAIL   comma-separated calls among attach,start,stats,query,
 *                     detach that fail: the status vector becomes {1, code, 0}
 *                     and the call returns code. "stats" is a start call whose
 *                     action is the statistics one (isc_action_svc_db_stats),
 *                     "start" every other start call.
 *   KP_STANDIN_ATTRIBUTES
 *                     what a statistics action's output says on its header
 *                     page's "Attributes" line, as gstat words it ("force
 *                     write, read only"): one value for each statistics
 *                     action of the process, separated by '|', the last one
 *                     for every action after (counted afresh whenever
 *                     KP_STANDIN_LOG names another file). Each action's
 *                     output, one line per query (isc_info_svc_line), is a
 *                     heading and that line; unset, the output is empty.
 *   KP_STANDIN_CODE   that code (decimal); 335544344 (isc_io_error) by default.
 *   KP_STANDIN_TEXTS  the texts that isc_interprete / fb_interpret hand out one
 *                     after another for a failed status, separated by '|';
 *                     "stand-in failure" by default.
 *   KP_STANDIN_INTERPRET_LOG
 *                     optional file to which each isc_interprete call appends
 *                     "isc_interprete" and each fb_interpret call
 *                     "fb_interpret <buffer size>".
 *   KP_STANDIN_FAULT  comma-separated calls, named as for KP_STANDIN_FAIL,
 *                     that write through a null pointer, after logging, as a
 *                     broken client library would: a processor fault inside
 *                     the call.
 *   KP_STANDIN_START_DELAY_MS
 *                     milliseconds that a start call other than the
 *                     statistics one takes before it answers, as a slow
 *                     server would.
 *   KP_STANDIN_FORK   "exec" or "plain" (POSIX only): that start call starts a
 *                     child first, as a library does that runs a helper, and
 *                     logs "child <pid>". With "exec" the child runs
 *                     /bin/sleep; with "plain" it stays a copy of the
 *                     program and sleeps. Either ends by itself after 30 s.
 *                     The call then waits for the child, logs
 *                     "child <pid> ended by signal <n>" or
 *                     "child <pid> ended with status <n>" once it ends, and
 *                     answers then, or after KP_STANDIN_START_DELAY_MS if
 *                     that comes first.
 *   KP_STANDIN_FORK_FROM
 *                     "thread": the child is started from a thread of the
 *                     library's own that has every signal blocked, as
 *                     libraries keep their threads out of the program's
 *                     signals; by default, from the calling thread.
 *   KP_STANDIN_VERSION
 *                     the Firebird version ("4.0") that the library's object
 *                     interface reports (fb_get_master_interface, then
 *                     IUtil::getClientVersion); unset, it has none: the
 *                     master is null, as a client older than Firebird 3's.
 *   KP_STANDIN_PLUGINS
 *                     the directory that its configuration manager names as
 *                     the plugins' (IConfigManager::getDirectory).
 *
 * Beyond that it behaves like a client library would where a test could
 * otherwise be fooled: it hands out non-zero handles and refuses a start or
 * detach with a handle it did not hand out (code 335544559, isc_bad_svc_handle),
 * refuses a non-null reserved argument of the start call, and clears the
 * handle on a successful detach. isc_sqlcode answers -902 for any failure.
 *
 * Build variants leave out entry points to look like other client versions:
 *   KP_STANDIN_NO_ROLLBACK_RETAINING  a client older than version 6
 *   KP_STANDIN_NO_SQLCODE             a library lacking a demanded entry point
 *   KP_STANDIN_NO_FB_INTERPRET        a client with isc_interprete only
 * and one needs a library of its own that lies beside it (standin_runtime.c):
 *   KP_STANDIN_NEEDS_RUNTIME          Windows only; an installation's client
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#define STANDIN_EXPORT __declspec(dllexport)
#if defined(__i386__)
#define STANDIN_CALL __stdcall
#else
#define STANDIN_CALL
#endif
#else
#include <pthread.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#define STANDIN_EXPORT __attribute__((visibility("default")))
#define STANDIN_CALL
#endif

#ifdef KP_STANDIN_NEEDS_RUNTIME
__declspec(dllimport) int kp_standin_runtime_ready(void);
#endif

typedef intptr_t ISC_STATUS;
typedef int32_t ISC_LONG;
typedef uint32_t isc_svc_handle;

enum { kDefaultCode = 335544344, kBadHandle = 335544559, kMaxHandles = 64 };
enum { kActionDbStats = 0x0B, kInfoServiceLine = 0x3E, kInfoEnd = 0x01 };

static isc_svc_handle issued[kMaxHandles];
static isc_svc_handle nextHandle = 0x5EC0;
static int textIndex;
/* The statistics actions started so far, and how many lines of the current
   one's output have been handed out. A test that points KP_STANDIN_LOG
   elsewhere starts counting afresh, as tests in one process do. */
static int statsRuns;
static int outputLine;
static char countedFor[4096];

static void countStatsRun(void) {
  const char* log = getenv("KP_STANDIN_LOG");
  if (log == NULL) log = "";
  if (strncmp(countedFor, log, sizeof countedFor - 1) != 0) {
    strncpy(countedFor, log, sizeof countedFor - 1);
    statsRuns = 0;
  }
  ++statsRuns;
}

static void logLine(const char* var, const char* word, const char* a, size_t alen, const char* b,
                    size_t blen, int withA, int withB) {
  const char* path = getenv(var);
  FILE* f;
  size_t i;
  if (path == NULL || *path == '\0') return;
  f = fopen(path, "ab");
  if (f == NULL) return;
  fputs(word, f);
  if (withA) {
    fputc(' ', f);
    for (i = 0; i < alen; ++i) fprintf(f, "%02x", (unsigned)(unsigned char)a[i]);
  }
  if (withB) {
    fputc(' ', f);
    for (i = 0; i < blen; ++i) fprintf(f, "%02x", (unsigned)(unsigned char)b[i]);
  }
  fputc('\n', f);
  fclose(f);
}

static int listed(const char* var, const char* call) {
  const char* list = getenv(var);
  size_t n = strlen(call);
  if (list == NULL) return 0;
  while (*list != '\0') {
    const char* end = strchr(list, ',');
    size_t len = end != NULL ? (size_t)(end - list) : strlen(list);
    if (len == n && strncmp(list, call, n) == 0) return 1;
    if (end == NULL) break;
    list = end + 1;
  }
  return 0;
}

static int failing(const char* call) { return listed("KP_STANDIN_FAIL", call); }

/* The sanitizers would report the store themselves; the point is the
   processor's fault. */
#if defined(__GNUC__)
__attribute__((no_sanitize("undefined", "address")))
#endif
static void faultIfAsked(const char* call) {
  volatile int* volatile nowhere = NULL;
  if (listed("KP_STANDIN_FAULT", call)) *nowhere = 1;
}

static void delay(const char* var) {
  const char* text = getenv(var);
  long ms = text != NULL ? strtol(text, NULL, 10) : 0;
  if (ms <= 0) return;
#ifdef _WIN32
  Sleep((DWORD)ms);
#else
  {
    struct timespec span;
    span.tv_sec = ms / 1000;
    span.tv_nsec = (ms % 1000) * 1000000L;
    while (nanosleep(&span, &span) != 0) {
    }
  }
#endif
}

#ifndef _WIN32
enum { kChildLifetimeS = 30 };

/* Whatever the child does runs before or instead of exec, where only
   async-signal-safe calls belong. */
static pid_t startChild(int withExec) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (withExec) {
    execl("/bin/sleep", "sleep", "30", (char*)NULL);
    _exit(127);
  }
  {
    struct timespec rest;
    rest.tv_sec = kChildLifetimeS;
    rest.tv_nsec = 0;
    while (nanosleep(&rest, &rest) != 0) {
    }
  }
  _exit(0);
}

struct ChildRequest {
  int withExec;
  pid_t child;
};

static void* startChildBlocked(void* argument) {
  struct ChildRequest* request = (struct ChildRequest*)argument;
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, NULL);
  request->child = startChild(request->withExec);
  return NULL;
}

static long elapsedMs(const struct timespec* since) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long)(now.tv_sec - since->tv_sec) * 1000L + (now.tv_nsec - since->tv_nsec) / 1000000L;
}

static void logText(const char* text) { logLine("KP_STANDIN_LOG", text, NULL, 0, NULL, 0, 0, 0); }

/* Starts the child KP_STANDIN_FORK asks for and waits for it, up to the start
   call's delay; 0 when no child was asked for (the delay is then still due). */
static int forkIfAsked(void) {
  const char* kind = getenv("KP_STANDIN_FORK");
  const char* from = getenv("KP_STANDIN_FORK_FROM");
  const char* delayText = getenv("KP_STANDIN_START_DELAY_MS");
  const long delayMs = delayText != NULL ? strtol(delayText, NULL, 10) : 0;
  struct ChildRequest request;
  struct timespec started;
  char text[96];
  if (kind == NULL || (strcmp(kind, "exec") != 0 && strcmp(kind, "plain") != 0)) return 0;
  request.withExec = strcmp(kind, "exec") == 0;
  request.child = -1;
  clock_gettime(CLOCK_MONOTONIC, &started);
  if (from != NULL && strcmp(from, "thread") == 0) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, startChildBlocked, &request) == 0) pthread_join(thread, NULL);
  } else {
    request.child = startChild(request.withExec);
  }
  if (request.child < 0) {
    logText("child none");
    return 1;
  }
  snprintf(text, sizeof text, "child %ld", (long)request.child);
  logText(text);
  while (elapsedMs(&started) < delayMs) {
    int how = 0;
    const pid_t ended = waitpid(request.child, &how, WNOHANG);
    if (ended == request.child) {
      if (WIFSIGNALED(how))
        snprintf(text, sizeof text, "child %ld ended by signal %d", (long)request.child, WTERMSIG(how));
      else
        snprintf(text, sizeof text, "child %ld ended with status %d", (long)request.child, WEXITSTATUS(how));
      logText(text);
      return 1;
    }
    if (ended < 0) return 1;
    {
      struct timespec step;
      step.tv_sec = 0;
      step.tv_nsec = 10 * 1000000L;
      nanosleep(&step, NULL);
    }
  }
  return 1;
}
#endif

static ISC_STATUS fail(ISC_STATUS* status, ISC_STATUS code) {
  status[0] = 1;
  status[1] = code;
  status[2] = 0;
  textIndex = 0;
  return code;
}

static ISC_STATUS configuredFailure(ISC_STATUS* status) {
  const char* text = getenv("KP_STANDIN_CODE");
  return fail(status, text != NULL && *text != '\0' ? (ISC_STATUS)strtol(text, NULL, 10) : kDefaultCode);
}

static ISC_STATUS succeed(ISC_STATUS* status) {
  status[0] = 1;
  status[1] = 0;
  status[2] = 0;
  return 0;
}

static int findIssued(isc_svc_handle handle) {
  int i;
  if (handle == 0) return -1;
  for (i = 0; i < kMaxHandles; ++i)
    if (issued[i] == handle) return i;
  return -1;
}

STANDIN_EXPORT ISC_STATUS STANDIN_CALL isc_service_attach(ISC_STATUS* status, unsigned short nameLength,
                                                          const char* name, isc_svc_handle* handle,
                                                          unsigned short spbLength, const char* spb) {
  int i;
  logLine("KP_STANDIN_LOG", "attach", name, nameLength, spb, spbLength, 1, 1);
#ifdef KP_STANDIN_NEEDS_RUNTIME
  if (!kp_standin_runtime_ready()) return fail(status, kDefaultCode);
#endif
  faultIfAsked("attach");
  if (failing("attach")) return configuredFailure(status);
  for (i = 0; i < kMaxHandles && issued[i] != 0; ++i) {
  }
  if (i == kMaxHandles) return fail(status, kBadHandle);
  issued[i] = nextHandle++;
  *handle = issued[i];
  return succeed(status);
}

STANDIN_EXPORT ISC_STATUS STANDIN_CALL isc_service_start(ISC_STATUS* status, isc_svc_handle* handle,
                                                         isc_svc_handle* reserved, unsigned short length,
                                                         const char* request) {
  const int stats = length > 0 && (unsigned char)request[0] == kActionDbStats;
  const char* call = stats ? "stats" : "start";
  logLine("KP_STANDIN_LOG", "start", request, length, NULL, 0, 1, 0);
  if (!stats) {
#ifdef _WIN32
    delay("KP_STANDIN_START_DELAY_MS");
#else
    if (!forkIfAsked()) delay("KP_STANDIN_START_DELAY_MS");
#endif
  }
  faultIfAsked(call);
  if (failing(call)) return configuredFailure(status);
  if (reserved != NULL || findIssued(*handle) < 0) return fail(status, kBadHandle);
  if (stats) {
    countStatsRun();
    outputLine = 0;
  }
  return succeed(status);
}

/* The current statistics action's value from KP_STANDIN_ATTRIBUTES, copied
   into value; 0 where there is none. */
static int attributes(char* value, size_t size) {
  const char* start = getenv("KP_STANDIN_ATTRIBUTES");
  const char* end;
  size_t len;
  int i;
  if (start == NULL || statsRuns == 0) return 0;
  for (i = 1; i < statsRuns && strchr(start, '|') != NULL; ++i) start = strchr(start, '|') + 1;
  end = strchr(start, '|');
  len = end != NULL ? (size_t)(end - start) : strlen(start);
  if (len >= size) len = size - 1;
  memcpy(value, start, len);
  value[len] = '\0';
  return 1;
}

/* Answers isc_info_svc_line with the output's next line, and with an empty
   line once it has ended, as the service manager does. */
STANDIN_EXPORT ISC_STATUS STANDIN_CALL isc_service_query(ISC_STATUS* status, isc_svc_handle* handle,
                                                         isc_svc_handle* reserved, unsigned short sendLength,
                                                         const char* send, unsigned short receiveLength,
                                                         const char* receive, unsigned short bufferLength,
                                                         char* buffer) {
  char value[256];
  char line[300] = "";
  size_t len = 0;
  (void)send;
  logLine("KP_STANDIN_LOG", "query", receive, receiveLength, NULL, 0, 1, 0);
  faultIfAsked("query");
  if (failing("query")) return configuredFailure(status);
  if (reserved != NULL || sendLength != 0 || findIssued(*handle) < 0) return fail(status, kBadHandle);
  if (receiveLength != 1 || receive[0] != kInfoServiceLine || bufferLength < 4) return fail(status, kDefaultCode);
  if (attributes(value, sizeof value)) {
    if (outputLine == 0) len = (size_t)snprintf(line, sizeof line, "Database header page information:");
    if (outputLine == 1) len = (size_t)snprintf(line, sizeof line, "\tAttributes\t\t%s", value);
  }
  if (len > (size_t)bufferLength - 4) len = (size_t)bufferLength - 4;
  ++outputLine;
  buffer[0] = (char)kInfoServiceLine;
  buffer[1] = (char)(len & 0xFF);
  buffer[2] = (char)(len >> 8);
  memcpy(buffer + 3, line, len);
  buffer[3 + len] = (char)kInfoEnd;
  return succeed(status);
}

STANDIN_EXPORT ISC_STATUS STANDIN_CALL isc_service_detach(ISC_STATUS* status, isc_svc_handle* handle) {
  int i;
  logLine("KP_STANDIN_LOG", "detach", NULL, 0, NULL, 0, 0, 0);
  faultIfAsked("detach");
  if (failing("detach")) return configuredFailure(status);
  i = findIssued(*handle);
  if (i < 0) return fail(status, kBadHandle);
  issued[i] = 0;
  *handle = 0;
  return succeed(status);
}

#ifndef KP_STANDIN_NO_SQLCODE
STANDIN_EXPORT ISC_LONG STANDIN_CALL isc_sqlcode(const ISC_STATUS* status) {
  return status[0] == 1 && status[1] != 0 ? -902 : 0;
}
#endif

/* Copies the next configured text into buf (at most size bytes with the
   terminator; size 0 means unbounded, as isc_interprete has no size) and
   moves *cursor past the status vector's one cluster after the last text. */
static ISC_LONG nextText(char* buf, size_t size, const ISC_STATUS** cursor) {
  const char* texts = getenv("KP_STANDIN_TEXTS");
  const char* start;
  const char* end;
  size_t len;
  int i;
  if ((*cursor)[0] == 0 || (*cursor)[1] == 0) return 0;
  if (texts == NULL) texts = "stand-in failure";
  start = texts;
  for (i = 0; i < textIndex && start != NULL; ++i) {
    start = strchr(start, '|');
    if (start != NULL) ++start;
  }
  if (start == NULL) {
    *cursor += 2;
    return 0;
  }
  end = strchr(start, '|');
  len = end != NULL ? (size_t)(end - start) : strlen(start);
  if (size != 0 && len > size - 1) len = size - 1;
  memcpy(buf, start, len);
  buf[len] = '\0';
  ++textIndex;
  if (end == NULL) *cursor += 2;
  return (ISC_LONG)len;
}

STANDIN_EXPORT ISC_LONG STANDIN_CALL isc_interprete(char* buf, const ISC_STATUS** cursor) {
  logLine("KP_STANDIN_INTERPRET_LOG", "isc_interprete", NULL, 0, NULL, 0, 0, 0);
  return nextText(buf, 0, cursor);
}

#ifndef KP_STANDIN_NO_FB_INTERPRET
STANDIN_EXPORT ISC_LONG STANDIN_CALL fb_interpret(char* buf, unsigned int size, const ISC_STATUS** cursor) {
  char word[32];
  snprintf(word, sizeof word, "fb_interpret %u", size);
  logLine("KP_STANDIN_INTERPRET_LOG", word, NULL, 0, NULL, 0, 0, 0);
  if (size == 0) return 0;
  return nextText(buf, size, cursor);
}
#endif

#ifndef KP_STANDIN_NO_ROLLBACK_RETAINING
/* Present only as the version marker; never called by the service layer. */
STANDIN_EXPORT ISC_STATUS STANDIN_CALL isc_rollback_retaining(ISC_STATUS* status, void* transaction) {
  (void)transaction;
  return succeed(status);
}
#endif

/* Firebird's object interface, as far as a client is asked what it is: an
   object is a pointer it does not use, then its table of methods; a table
   begins with a pointer it does not use and its version, then the methods in
   the order the interface declares them, each taking the object first (the C
   calling convention). Only the methods asked of it are filled in. */
typedef struct Object {
  void* unused;
  const void* table;
} Object;

enum { kPluginDirectory = 16 }; /* IConfigManager::DIR_PLUGINS */

static unsigned clientVersion(Object* self) {
  const char* text = getenv("KP_STANDIN_VERSION");
  char* rest = NULL;
  unsigned major, minor = 0;
  (void)self;
  if (text == NULL) return 0;
  major = (unsigned)strtoul(text, &rest, 10);
  if (rest != NULL && *rest == '.') minor = (unsigned)strtoul(rest + 1, NULL, 10);
  return major << 8 | minor;
}

static const char* configDirectory(Object* self, unsigned code) {
  (void)self;
  return code == kPluginDirectory ? getenv("KP_STANDIN_PLUGINS") : NULL;
}

static const struct {
  void* unused;
  uintptr_t version;
  void* notAsked[10]; /* getFbVersion ... formatStatus */
  unsigned (*getClientVersion)(Object*);
} utilTable = {NULL, 2, {NULL}, clientVersion};

static const struct {
  void* unused;
  uintptr_t version;
  const char* (*getDirectory)(Object*, unsigned);
} configTable = {NULL, 3, configDirectory};

static Object util = {NULL, &utilTable};
static Object config = {NULL, &configTable};

static Object* masterUtil(Object* self) {
  (void)self;
  return &util;
}

static Object* masterConfig(Object* self) {
  (void)self;
  return &config;
}

static const struct {
  void* unused;
  uintptr_t version;
  void* notAsked[9]; /* getStatus ... serverMode */
  Object* (*getUtilInterface)(Object*);
  Object* (*getConfigManager)(Object*);
} masterTable = {NULL, 2, {NULL}, masterUtil, masterConfig};

static Object master = {NULL, &masterTable};

STANDIN_EXPORT void* STANDIN_CALL fb_get_master_interface(void) {
  return getenv("KP_STANDIN_VERSION") != NULL ? &master : NULL;
}
