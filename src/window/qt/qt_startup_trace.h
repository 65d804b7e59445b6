// The Qt backend's part of the start-up timeline (host/trace.h): the events
// that only the toolkit sees.
#pragma once

class QApplication;

namespace window::qt {

// Marks the first paint of any widget and every close request, from the
// application's event stream; installs nothing unless tracing is on.
void traceWindowEvents(QApplication& application);

}  // namespace window::qt
