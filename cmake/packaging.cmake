# Install rules and CPack. Everything a user receives is installed as the
# component "program", so that nothing else a build tree may hold (test
# programs, GoogleTest) ends up in a package.
#   Linux:   cmake --install (prefix-relative) and a Debian package (DEB).
#   Windows: a zip with the x86_64 and i686 programs, a read-me and the
#            licence (ZIP); the i686 build tree is named by KP_ZIP_I686_BUILD_DIR.
set(KP_PACKAGE_NAME kestrum-patch)
set(KP_PACKAGE_MAINTAINER "kestrum-patch maintainers <maintainers@kestrum-patch.invalid>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_NAME ${KP_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "kestrum-patch developers")
set(CPACK_PACKAGE_CONTACT "${KP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "switch a Firebird database file to read-only access mode")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};program;/")

if(WIN32)
  install(TARGETS kestrum-patch RUNTIME DESTINATION ${CMAKE_SYSTEM_PROCESSOR} COMPONENT program)
  configure_file(${packaging_dir}/windows/README.txt.in ${CMAKE_BINARY_DIR}/packaging/README.txt
                 @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/README.txt DESTINATION . COMPONENT program)
  # The MIT licence asks for its notice in every copy; the .deb carries it in its copyright file.
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt
                 @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt DESTINATION . COMPONENT program)

  set(KP_ZIP_I686_BUILD_DIR "" CACHE PATH "Build tree of the i686 program that the zip holds too")
  if(KP_ZIP_I686_BUILD_DIR)
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${KP_ZIP_I686_BUILD_DIR};${PROJECT_NAME};program;/")
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${KP_PACKAGE_NAME}-${PROJECT_VERSION}-windows)
  include(CPack)
  return()
endif()

include(GNUInstallDirs)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${KP_PACKAGE_NAME})
set(out_dir ${CMAKE_BINARY_DIR}/packaging)
# Build dates follow SOURCE_DATE_EPOCH when it is set, so packages can be rebuilt bit for bit.
string(TIMESTAMP KP_MANUAL_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KP_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

install(TARGETS kestrum-patch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${packaging_dir}/kestrum-patch.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${packaging_dir}/debian/copyright DESTINATION ${doc_dir} COMPONENT program)

# The manual page and the changelog are installed compressed, as Debian wants
# them; -n leaves name and time out of the header.
configure_file(${packaging_dir}/kestrum-patch.1.in ${out_dir}/kestrum-patch.1 @ONLY)
configure_file(${packaging_dir}/debian/changelog.in ${out_dir}/changelog @ONLY)
set(compressed)
foreach(file kestrum-patch.1 changelog)
  add_custom_command(OUTPUT ${out_dir}/${file}.gz
    COMMAND gzip -9n -c ${out_dir}/${file} > ${out_dir}/${file}.gz
    DEPENDS ${out_dir}/${file} VERBATIM)
  list(APPEND compressed ${out_dir}/${file}.gz)
endforeach()
install(FILES ${out_dir}/kestrum-patch.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
install(FILES ${out_dir}/changelog.gz DESTINATION ${doc_dir} COMPONENT program)

# The hicolor icons are taken from the Windows icon file at build time, at
# every size it holds (the deepest colour where one size comes twice), so the
# .ico stays the only source of the picture. A tree that only runs the
# program may do without them; a package may not, so cpack refuses then.
set(icon_file ${PROJECT_SOURCE_DIR}/src/program/kestrum-patch.ico)
find_program(KP_ICOTOOL icotool)
set(icons)
if(KP_ICOTOOL)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon_file})
  execute_process(COMMAND ${KP_ICOTOOL} -l ${icon_file} OUTPUT_VARIABLE icon_list COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "--index=[0-9]+ --width=[0-9]+ --height=[0-9]+ --bit-depth=[0-9]+"
         icon_entries "${icon_list}")
  set(icon_sizes)
  foreach(entry IN LISTS icon_entries)
    string(REGEX MATCH "--index=([0-9]+) --width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+)" _ "${entry}")
    set(size ${CMAKE_MATCH_2}x${CMAKE_MATCH_3})
    if(NOT DEFINED icon_depth_${size} OR CMAKE_MATCH_4 GREATER icon_depth_${size})
      set(icon_depth_${size} ${CMAKE_MATCH_4})
      set(icon_index_${size} ${CMAKE_MATCH_1})
    endif()
    list(APPEND icon_sizes ${size})
  endforeach()
  list(REMOVE_DUPLICATES icon_sizes)
  if(NOT icon_sizes)
    message(FATAL_ERROR "no icon found in ${icon_file}")
  endif()
  foreach(size IN LISTS icon_sizes)
    set(png ${out_dir}/icons/${size}/${KP_PACKAGE_NAME}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}/icons/${size}
      COMMAND ${KP_ICOTOOL} -x --index=${icon_index_${size}} -o ${png} ${icon_file}
      DEPENDS ${icon_file} VERBATIM)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps COMPONENT program)
    list(APPEND icons ${png})
  endforeach()
else()
  message(STATUS "icotool not found (icoutils): no hicolor icons, and cpack refuses to package")
  set(CPACK_PROJECT_CONFIG_FILE ${out_dir}/refuse-without-icons.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
       "message(FATAL_ERROR \"no icons: install icoutils (scripts/deps/package.sh), then configure again\")\n")
endif()
add_custom_target(kp_install_files ALL DEPENDS ${compressed} ${icons})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary in front of it as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "kestrum-patch asks the local Firebird server's service manager to set one
database file's access mode to read-only, and shows the outcome in one small
German window: green when it worked, red when it did not.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The client library is loaded at run time, so dpkg-shlibdeps cannot see it;
# Qt finds its X11 platform plugin at run time too. The in-process engine is
# only recommended: against a running server the program works without it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS firebird3.0-server-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
