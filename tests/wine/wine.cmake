# What every test run under Wine needs, as CTest fixtures of the test run's
# own, so that `ctest --preset windows` asks nothing of the calling shell (no
# DISPLAY, no WINEPREFIX): an X server on KP_WINE_DISPLAY and a prepared prefix
# in the build tree. The cleanup ends that prefix's wineserver, and with it
# every Wine process of the prefix, then the X server by its pid.
#   kp_wine_test(<test>...): the tests need the fixture and get its DISPLAY and
#   WINEPREFIX.
# Every test program of this build runs under Wine, with the address space
# laid out without randomization (fixed-layout.sh says why). Set before the
# test directories make their targets, which take it over.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/fixed-layout.sh wine)
set(KP_WINE_DISPLAY 92 CACHE STRING "Display number of the Wine tests' private X server")
set(KP_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)

set(xvfb ${PROJECT_SOURCE_DIR}/tests/support/xvfb.sh)
set(wine_xvfb_state ${CMAKE_BINARY_DIR}/wine-xvfb)
add_test(NAME wine.xvfb.start COMMAND ${xvfb} start ${KP_WINE_DISPLAY} 1366x768 ${wine_xvfb_state})
add_test(NAME wine.xvfb.stop COMMAND ${xvfb} stop ${wine_xvfb_state})
set_tests_properties(wine.xvfb.start PROPERTIES FIXTURES_SETUP wine_display)
set_tests_properties(wine.xvfb.stop PROPERTIES FIXTURES_CLEANUP wine_display)

set(KP_WINE_ENVIRONMENT "DISPLAY=:${KP_WINE_DISPLAY};WINEPREFIX=${KP_WINEPREFIX};WINEDEBUG=-all")
add_test(NAME wine.prefix.prepare COMMAND ${CMAKE_CURRENT_LIST_DIR}/fixed-layout.sh ${CMAKE_CURRENT_LIST_DIR}/prepare-wine.sh)
# A server that has already gone (it leaves a few seconds after the last
# program) is no failure of the cleanup.
add_test(NAME wine.prefix.stop COMMAND sh -c "wineserver -k 2>/dev/null || true")
set_tests_properties(wine.prefix.prepare PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)
set_tests_properties(wine.prefix.stop PROPERTIES FIXTURES_CLEANUP wine)
set_tests_properties(wine.prefix.prepare wine.prefix.stop PROPERTIES
  FIXTURES_REQUIRED wine_display ENVIRONMENT "${KP_WINE_ENVIRONMENT}")

function(kp_wine_test)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${KP_WINE_ENVIRONMENT}")
endfunction()
