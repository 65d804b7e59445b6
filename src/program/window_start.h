// Linux: the road to a window (core/window_road.h), walked once, from what
// the host finds to a started toolkit; or why there is none, from the stage
// where the road ended, handed back as that stage said it.
#pragma once
#include <memory>

#include "window/window_module.h"

namespace program {

// `lent`: what the module gets besides the platforms chosen on the way.
core::Onward<std::unique_ptr<window::Toolkit>> startWindow(window::ModuleServices lent);

}  // namespace program
