// Windows only: whether anybody can see the windows this process makes.
#pragma once

namespace host {

// The process's window station has WSF_VISIBLE: it is the interactive
// WinSta0 of a user's session, not the invisible one of a service, a
// scheduled task run without a logged-on user or a remote shell. Where the
// system cannot say, true: the window, as always.
bool windowStationVisible();

}  // namespace host
