# What the tests take of the machine: X displays and loopback ports. Each is
# chosen free when the fixture starts (xvfb.sh and fbserver.sh with "auto"),
# so that two runs on one machine never meet; the fixture's state directory
# tells the tests which one it took. A number set here is an override: it is
# used as it is, and the fixture fails loudly where something else holds it.

# A build tree configured before the tests chose their own holds the old
# fixed defaults in its cache as if they had been given; each is taken back
# once, told by the description its entry was made with. A number given on
# the command line, then or since, is kept.
foreach(stale "KP_XVFB_DISPLAY|91|Display number of the tests' private X server"
              "KP_WINE_DISPLAY|92|Display number of the Wine tests' private X server"
              "KP_TEST_PORT_BASE|30591|First of the three loopback ports of the tests' private servers")
  string(REPLACE "|" ";" stale "${stale}")
  list(GET stale 0 name)
  list(GET stale 1 old_default)
  list(GET stale 2 old_description)
  if(DEFINED CACHE{${name}})
    get_property(description CACHE ${name} PROPERTY HELPSTRING)
    if("$CACHE{${name}}" STREQUAL old_default AND description STREQUAL old_description)
      unset(${name} CACHE)
    endif()
  endif()
endforeach()

set(KP_TEST_PORT_BASE auto CACHE STRING
  "auto, or the first of four loopback ports for the tests' private Firebird servers")
if(NOT KP_TEST_PORT_BASE STREQUAL "auto" AND NOT KP_TEST_PORT_BASE MATCHES "^[0-9]+$")
  message(FATAL_ERROR "KP_TEST_PORT_BASE is '${KP_TEST_PORT_BASE}': auto or a port number")
endif()

# The port of the tests' private server number <offset> (0 to 3): auto, or
# the override's base plus the offset.
function(kp_test_port variable offset)
  if(KP_TEST_PORT_BASE STREQUAL "auto")
    set(${variable} auto PARENT_SCOPE)
  else()
    math(EXPR port "${KP_TEST_PORT_BASE} + ${offset}")
    set(${variable} ${port} PARENT_SCOPE)
  endif()
endfunction()

# Starts a private X server as a fixture: <name>.start and <name>.stop, the
# display chosen free unless <display> is a number. Tests that need it run
# through KP_ON_DISPLAY <state-dir>, which sets DISPLAY to what it took.
set(KP_ON_DISPLAY ${PROJECT_SOURCE_DIR}/tests/support/on_display.sh)
function(kp_xvfb_fixture name fixture display state)
  set(xvfb ${PROJECT_SOURCE_DIR}/tests/support/xvfb.sh)
  add_test(NAME ${name}.start COMMAND ${xvfb} start ${display} 1366x768 ${state})
  add_test(NAME ${name}.stop COMMAND ${xvfb} stop ${state})
  set_tests_properties(${name}.start PROPERTIES FIXTURES_SETUP ${fixture})
  set_tests_properties(${name}.stop PROPERTIES FIXTURES_CLEANUP ${fixture})
endfunction()
