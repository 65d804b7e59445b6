#pragma once
#include <QApplication>
#include <functional>
#include <memory>
#include <string>

namespace window::qt {

// Starts Qt on `platform` (a key with its options; empty leaves the choice to
// Qt), which scales the window by the desktop's factor. Qt is given the
// program's name and the platform only: every argument belongs to the
// program. Where Qt cannot start its platform after all, `qtNotStarted` is
// called with Qt's words in place of Qt's abort.
std::unique_ptr<QApplication> startApplication(char* programName, const std::string& platform,
                                               void (*qtNotStarted)(const char* qtWords));

// Ends the message loop, with exit code 0, once the descriptor is readable
// and `take` says that something arrived on it; closing the window ends it
// the same way. A descriptor of -1 is ignored.
void endLoopWhenReadable(QApplication& application, int descriptor, std::function<bool(int)> take);

}  // namespace window::qt
