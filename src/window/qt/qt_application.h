#pragma once
#include <QApplication>
#include <functional>
#include <memory>

namespace window::qt {

// Starts Qt, which scales the window by the desktop's factor. Qt is given the
// program's name only: every argument belongs to the program. When no
// display can be opened, prints one line on standard error and ends the
// process with exit code 1 instead of Qt's abort.
std::unique_ptr<QApplication> startApplication(char* programName);

// Ends the message loop, with exit code 0, once the descriptor is readable
// and `take` says that something arrived on it; closing the window ends it
// the same way. A descriptor of -1 is ignored.
void endLoopWhenReadable(QApplication& application, int descriptor, std::function<bool(int)> take);

}  // namespace window::qt
