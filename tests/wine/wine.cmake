# What every test run under Wine needs, as CTest fixtures of the test run's
# own, so that `ctest --preset windows` asks nothing of the calling shell (no
# DISPLAY, no WINEPREFIX): an X server on a display that it finds free (or
# KP_WINE_DISPLAY) and a prepared prefix in the build tree. The cleanup ends
# that prefix's wineserver, and with it every Wine process of the prefix,
# then the X server by its pid.
#   kp_wine_test(<test>...): the tests need the fixture and get its WINEPREFIX;
#   KP_ON_WINE_DISPLAY before a command gives it the fixture's DISPLAY.
# Every test program of this build runs under Wine, on that display, with the
# address space laid out without randomization (fixed-layout.sh says why).
# Set before the test directories make their targets, which take it over.
# The i686 build's every Wine command runs in the 32-bit Windows environment
# instead, entered through KP_WINE_RUNNER (tests/wine32/wine32.cmake); the
# tests themselves are the same.
set(KP_WINE_DISPLAY auto CACHE STRING "auto, or the display number of the Wine tests' private X server")
set(KP_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(wine_xvfb_state ${CMAKE_BINARY_DIR}/wine-xvfb)
set(KP_ON_WINE_DISPLAY ${KP_ON_DISPLAY} ${wine_xvfb_state})
set(KP_WINE_RUNNER)
set(wine_fixtures wine_display)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  include(${CMAKE_CURRENT_LIST_DIR}/../wine32/wine32.cmake)
  list(APPEND wine_fixtures wine32)
endif()
# What every Wine command of the tests starts with.
set(KP_WINE ${KP_WINE_RUNNER} ${CMAKE_CURRENT_LIST_DIR}/fixed-layout.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KP_ON_WINE_DISPLAY} ${KP_WINE} wine)

kp_xvfb_fixture(wine.xvfb wine_display ${KP_WINE_DISPLAY} ${wine_xvfb_state})

set(KP_WINE_ENVIRONMENT "WINEPREFIX=${KP_WINEPREFIX};WINEDEBUG=-all")
add_test(NAME wine.prefix.prepare
  COMMAND ${KP_ON_WINE_DISPLAY} ${KP_WINE} ${CMAKE_CURRENT_LIST_DIR}/prepare-wine.sh)
# A server that has already gone (it leaves a few seconds after the last
# program) is no failure of the cleanup.
add_test(NAME wine.prefix.stop COMMAND ${KP_WINE_RUNNER} sh -c "wineserver -k 2>/dev/null || true")
set_tests_properties(wine.prefix.prepare PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)
set_tests_properties(wine.prefix.stop PROPERTIES FIXTURES_CLEANUP wine)
set_tests_properties(wine.prefix.prepare wine.prefix.stop PROPERTIES
  FIXTURES_REQUIRED "${wine_fixtures}" ENVIRONMENT "${KP_WINE_ENVIRONMENT}")

function(kp_wine_test)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${KP_WINE_ENVIRONMENT}")
  if(COMMAND kp_wine32_cases)
    kp_wine32_cases(${ARGN})
  endif()
endfunction()
