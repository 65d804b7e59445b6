/*
 * Maps the window station's visibility to how a Windows run is presented.
 */
#include "core/presentation.h"

namespace core {

Presentation chooseWindowsPresentation(bool windowStationVisible) {
  return windowStationVisible ? Presentation::Window : Presentation::Terminal;
}

}  // namespace core
