# GoogleTest comes from Debian: the prebuilt library on Linux, and for the
# MinGW builds Debian's packaged source tree compiled with the cross compiler.
include(GoogleTest)
if(KP_PLATFORM STREQUAL "win32")
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Newer googletest source trees define these aliases themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
  endif()
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
elseif(KP_PLATFORM STREQUAL "linux")
  find_package(GTest REQUIRED)
endif()
