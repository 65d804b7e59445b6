# Linux: the install tree and the two Debian packages.
include(GNUInstallDirs)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${KP_PACKAGE_NAME})
set(window_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${KP_PACKAGE_NAME}-qt)
set(out_dir ${CMAKE_BINARY_DIR}/packaging)
# Build dates follow SOURCE_DATE_EPOCH when it is set, so packages can be rebuilt bit for bit.
string(TIMESTAMP KP_MANUAL_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KP_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

install(TARGETS kestrum-patch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(FILES ${packaging_dir}/debian/copyright DESTINATION ${doc_dir} COMPONENT program)
# The module's place relative to the program is fixed (core/window_module_path.h):
# <prefix>/lib/kestrum-patch/modules, whatever the libdir of the system (and
# not a directory that ldconfig would be run for).
install(TARGETS kp_window_qt_module LIBRARY DESTINATION lib/${KP_PACKAGE_NAME}/modules COMPONENT window)
install(FILES ${packaging_dir}/kestrum-patch.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
install(FILES ${packaging_dir}/mime/kestrum-patch.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        COMPONENT window)
install(FILES ${packaging_dir}/debian/copyright DESTINATION ${window_doc_dir} COMPONENT window)
# The desktop entry starts the program of the package this one depends on.
install(FILES ${packaging_dir}/debian/kestrum-patch-qt.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${KP_PACKAGE_NAME}-qt COMPONENT window)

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
install(FILES ${out_dir}/changelog.gz DESTINATION ${window_doc_dir} COMPONENT window)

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
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps COMPONENT window)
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
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(CPACK_COMPONENTS_ALL program window)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

# The program: no toolkit, for servers as much as desktops. The client
# library is loaded at run time, so dpkg-shlibdeps cannot see it. The
# in-process engine is only recommended: against a running server the program
# works without it. One engine per release, the one its client loads: apt
# takes the first alternative its release has, Firebird 4's on Debian 13,
# whose client never loads Firebird 3's engine (which 13 still carries), and
# Firebird 3's on Debian 12, which has no Firebird 4.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME ${KP_PACKAGE_NAME})
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS ${KP_CLIENT_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "firebird4.0-server-core | firebird3.0-server-core")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS ${KP_PACKAGE_NAME}-qt)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "switch a Firebird database file to read-only access mode
kestrum-patch asks the local Firebird server's service manager to set one
database file's access mode to read-only. Without a display it reports the
outcome on standard output and in its exit status; with the window module
(package kestrum-patch-qt) it shows it in one small German window: green
when it worked, red when it did not.")

# The window: the module of the program of the very same version (the
# program refuses any other), Qt's X11 and Wayland platform plugins, which Qt
# finds at run time, and the desktop entry, icons and file type, which until
# 1.1 came with the program's package.
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME ${KP_PACKAGE_NAME}-qt)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
    "${KP_PACKAGE_NAME} (= ${PROJECT_VERSION}), qt6-qpa-plugins, qt6-wayland")
set(CPACK_DEBIAN_WINDOW_PACKAGE_BREAKS "${KP_PACKAGE_NAME} (<< 1.1)")
set(CPACK_DEBIAN_WINDOW_PACKAGE_REPLACES "${KP_PACKAGE_NAME} (<< 1.1)")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "window for kestrum-patch, the Firebird read-only switch
The Qt window of kestrum-patch: the outcome of the switch in one small German
window, green when it worked, red when it did not, readable by screen
readers. With it, file managers offer the program for Firebird database
files (*.fdb, *.gdb, Kestrum.DAT).")
include(CPack)
