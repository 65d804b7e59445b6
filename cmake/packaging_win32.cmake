# Windows: the zip of both architectures and the Windows Installer package of
# this tree's own architecture.
set(CPACK_PACKAGE_NAME ${KP_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "kestrum-patch developers")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};program;/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "switch a Firebird database file to read-only access mode")
install(TARGETS kestrum-patch kestrum-patch-console RUNTIME DESTINATION ${CMAKE_SYSTEM_PROCESSOR} COMPONENT program)
# Where a certificate is given, the installed copies (the zip's) are signed;
# the build tree's programs never are (packaging/windows/sign.sh).
install(CODE "execute_process(COMMAND ${packaging_dir}/windows/sign.sh
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_SYSTEM_PROCESSOR}/$<TARGET_FILE_NAME:kestrum-patch>\"
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_SYSTEM_PROCESSOR}/$<TARGET_FILE_NAME:kestrum-patch-console>\"
  COMMAND_ERROR_IS_FATAL ANY)" COMPONENT program)
configure_file(${packaging_dir}/windows/README.txt.in ${CMAKE_BINARY_DIR}/packaging/README.txt
               @ONLY NEWLINE_STYLE WIN32)
install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt DESTINATION . COMPONENT program)
# The MIT licence asks for its notice in every copy; the .deb carries it in its copyright file.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt
               @ONLY NEWLINE_STYLE WIN32)
install(FILES ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt DESTINATION . COMPONENT program)

# The MSI holds the same files as the zip's folder of this architecture.
# Not built by default: scripts/package.sh asks for it in both release trees.
find_program(KP_WIXL wixl)
find_program(KP_MSIBUILD msibuild)
if(KP_WIXL AND KP_MSIBUILD)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(msi_arch x64)
  else()
    set(msi_arch x86)
  endif()
  set(msi_files ${CMAKE_BINARY_DIR}/packaging/msi-files)
  set(KP_MSI_FILE ${CMAKE_BINARY_DIR}/packaging/${KP_PACKAGE_NAME}-${PROJECT_VERSION}-${msi_arch}.msi)
  set(msi_programs kestrum-patch)
  if(TARGET kestrum-patch-console)
    list(APPEND msi_programs kestrum-patch-console)
  endif()
  set(msi_program_files)
  foreach(program IN LISTS msi_programs)
    list(APPEND msi_program_files $<TARGET_FILE:${program}>)
  endforeach()
  set(msi_make ${packaging_dir}/windows/make-msi.sh)
  add_custom_command(OUTPUT ${KP_MSI_FILE}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${msi_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${msi_files}
    COMMAND ${CMAKE_COMMAND} -E copy ${msi_program_files} ${CMAKE_BINARY_DIR}/packaging/README.txt
            ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt ${msi_files}
    COMMAND ${msi_make} ${msi_arch} ${PROJECT_VERSION} ${msi_files} ${KP_MSI_FILE}
    DEPENDS ${msi_programs} ${msi_make} ${packaging_dir}/windows/kestrum-patch.wxs
            ${packaging_dir}/windows/msi-summary.py ${packaging_dir}/windows/sign.sh ${KP_SOURCE_DATE_FILE}
            ${PROJECT_SOURCE_DIR}/src/program/kestrum-patch.ico
            ${CMAKE_BINARY_DIR}/packaging/README.txt ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt
    COMMENT "Windows Installer package ${KP_MSI_FILE}"
    VERBATIM)
  add_custom_target(kp_msi DEPENDS ${KP_MSI_FILE})
else()
  message(STATUS "wixl or msibuild not found (msitools): no MSI")
endif()

set(KP_ZIP_I686_BUILD_DIR "" CACHE PATH "Build tree of the i686 program that the zip holds too")
if(KP_ZIP_I686_BUILD_DIR)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${KP_ZIP_I686_BUILD_DIR};${PROJECT_NAME};program;/")
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${KP_PACKAGE_NAME}-${PROJECT_VERSION}-windows)
include(CPack)
