// What assistive technology reads of the window on Qt Widgets (AT-SPI on
// Linux): the window as a frame named by its caption, with the outcome report
// as its description; the labels as labels named by the text they show; the
// push button as a push button. The controls are the frame's own children:
// the scroll area, its viewport and the client area between them are layout,
// and a reader would only have to step through them as nameless fillers.
//
// Implements: the accessible interfaces of the frame, the labels and the
// push button, found through a factory that Qt asks before its own.
// Does not implement: anything for other windows (the error box keeps Qt's
// own interfaces), text or value interfaces (the labels are read by name).
#pragma once
#include <QWidget>
#include <initializer_list>

namespace window::qt {

// `window` is read as a frame whose children are `controls`, in this order.
// Call it before the window is first shown: Qt keeps the first interface it
// made for a widget, and a listening reader asks for them once it shows.
void exposeAsFrame(QWidget& window, std::initializer_list<QWidget*> controls);

// Tells assistive technology that what `widget` is named by has changed, so
// that a reader that listens hears the new name.
void announceNameChange(QWidget& widget);

}  // namespace window::qt
