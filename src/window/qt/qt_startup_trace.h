// The Qt backend's part of the start-up timeline: the events that only the
// toolkit sees, marked through the program's own marker (host/trace.h), so
// that the module and the program share one clock.
#pragma once

class QApplication;

namespace window::qt {

// Marks the first paint of any widget and every close request, from the
// application's event stream; installs nothing when `mark` is nullptr.
void traceWindowEvents(QApplication& application, void (*mark)(const char* phase));

}  // namespace window::qt
