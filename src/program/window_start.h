// Linux: the window module found beside the program, checked to be of this
// very build, and asked for a toolkit; or what stood in the way, in the
// report that the module fills as well (core::NoWindow).
#pragma once
#include "window/window_module.h"

namespace program {

window::ModuleStart startWindow(const window::ModuleServices& services);

}  // namespace program
