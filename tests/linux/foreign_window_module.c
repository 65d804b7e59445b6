/* A window module of another build, as a module left behind by another
   package version would be: the program must refuse it by its build identity
   and never call into it. */
#include <stdlib.h>

__attribute__((visibility("default"))) const char kestrum_patch_window_module_build[] = "0.9+foreign";

__attribute__((visibility("default"))) void kestrum_patch_window_module_start(void) { abort(); }
