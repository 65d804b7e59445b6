// Linux: the window module found beside the program, checked to be of this
// very build, and asked for a toolkit; or what stood in the way.
#pragma once
#include <memory>

#include "core/window_unavailable.h"
#include "window/window_module.h"

namespace program {

struct WindowStart {
  std::unique_ptr<window::Toolkit> toolkit;
  core::WindowUnavailable unavailable;  // where there is no toolkit
};

WindowStart startWindow(const window::ModuleServices& services);

}  // namespace program
