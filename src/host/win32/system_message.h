// Windows only: the system's words, in UTF-8, the encoding of every exception
// the program raises of its own (host/text.h). They are asked for in UTF-16,
// so no code page stands between the system and the program.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "host/win32/wide_text.h"

namespace host {

// The system's message for an error code, without its final line break;
// "Systemfehler <code>" where the system has none.
std::string systemMessage(DWORD code);

}  // namespace host
