/*
 * A library that a client library needs beside itself, as Firebird's client
 * needs its C++ runtime and ICU in the installation's folder. The stand-in
 * built with KP_STANDIN_NEEDS_RUNTIME imports it, so that the client loads
 * only where the system finds this file too.
 */
#include <windows.h>

__declspec(dllexport) int kp_standin_runtime_ready(void) { return 1; }
