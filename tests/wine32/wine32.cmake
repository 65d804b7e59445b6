# The i686 build's tests run under a 32-bit Wine: in a 32-bit Windows
# environment of the tests' own, which this machine's kernel (it runs no
# 32-bit code) gets through qemu-i386 in a namespace of its own
# (environment.sh makes it, run.sh enters it; docs/testing.md says how and
# what it costs). Included by tests/wine/wine.cmake, which puts KP_WINE_RUNNER
# in front of every Wine command; the tests are those of the x86_64 build.
# Two environments, chosen when the tests run by KP_WIN32_WINDOWS (the test
# presets windows-x86-wow64 and windows-x86-win32 set it and pick the tests
# by the label of the same name):
#   wow64  64-bit Windows running the 32-bit program, as most of its users do;
#   win32  32-bit Windows, with the real Firebird 3 engine through the
#          32-bit bridge.
set(KP_WINE32_STATE ${CMAKE_BINARY_DIR}/wine32)
set(KP_WINE_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run.sh ${KP_WINE32_STATE})
add_test(NAME wine32.environment COMMAND ${CMAKE_CURRENT_LIST_DIR}/environment.sh ${KP_WINE32_STATE})
# Cold, it makes the roots: minutes, most of them for mmdebstrap.
set_tests_properties(wine32.environment PROPERTIES FIXTURES_SETUP wine32 TIMEOUT 2700)

# Which tests run in which environment, and which of their cases there: a
# program start costs some ten seconds under the emulation, so each
# environment runs what it alone can show. "<test>|<environment>|<cases>",
# the cases as a GoogleTest filter ("" for a shell test, or all).
set(kp_wine32_table
  "kp_core_tests|wow64|"
  # Under qemu-user the signal that a processor fault raises carries no x86
  # trap number, and Wine names the fault by it: an access violation comes
  # back as an illegal instruction, a division by zero as a floating-point
  # fault that no guard takes. The kinds are the x86_64 run's to show; here,
  # what only 32-bit Windows has: the landing and the SEH chain, with faults
  # raised as the system raises them.
  "kp_host_tests|wow64 win32|FaultGuardSehChain.*:FaultGuardCall.WithoutAFault*:Faults/FaultGuard.*/MisalignedData"
  "kp_form_tests|wow64|"
  # The exact bytes of every call through the __stdcall entry points; the
  # fault's kind in the reason is the x86_64 run's (above).
  "kp_service_standin_tests|wow64 win32|-Calls/StandInFault.*"
  # The window's own tests; the command line's table is the core's and the
  # x86_64 run's.
  "wine.window|wow64|MainWindow.*:ProgramNameWithSpace.*:Keys/Ending.*"
  "wine.dpi_change|wow64|"
  # The switch, the failures, the missing file, the library search and the
  # registry views; the layout at every resolution is the x86_64 run's.
  "wine.patch_run|wow64|-LogPixels/Scale.*"
  "wine.patch_run|win32|*Success*:*Failure.*:*TargetMissing.*:*LibrarySearch.*:*RegisteredInstallation.*:LibraryOfTheOtherBitness.*"
  "wine.windowless|wow64|"
  "wine.unicode_names|wow64|"
  "wine.console|wow64 win32|"
  "wine.real_engine|win32|")

# Labels the tests with the environments they run in, and gives each its
# cases there (run.sh sets GTEST_FILTER from KP_GTEST_FILTER_<environment>).
# Deferred to the end of the directory, after the tests' own properties.
function(kp_wine32_cases)
  # A deferred call's arguments are read when it runs: the names go in now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL kp_wine32_apply ${ARGN})")
endfunction()
function(kp_wine32_apply)
  foreach(test IN LISTS ARGN)
    set(found FALSE)
    foreach(row IN LISTS kp_wine32_table)
      string(REPLACE "|" ";" row "${row}")
      list(GET row 0 name)
      if(NOT name STREQUAL test)
        continue()
      endif()
      set(found TRUE)
      list(GET row 1 environments)
      list(GET row 2 cases)
      string(REPLACE " " ";" environments "${environments}")
      set_property(TEST ${test} APPEND PROPERTY LABELS ${environments})
      if(NOT cases STREQUAL "")
        foreach(environment IN LISTS environments)
          set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "KP_GTEST_FILTER_${environment}=${cases}")
        endforeach()
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "wine32.cmake: ${test} is in no environment's row")
    endif()
  endforeach()
endfunction()
