# Linux: the install tree that the Debian packages are made of (debian/*.install
# splits it between kestrum-patch and kestrum-patch-qt). What only a Debian
# package carries (copyright, changelog, lintian overrides) debhelper takes
# from debian/.
include(GNUInstallDirs)
set(out_dir ${CMAKE_BINARY_DIR}/packaging)
# Build dates follow SOURCE_DATE_EPOCH when it is set, so packages can be rebuilt bit for bit.
string(TIMESTAMP KP_MANUAL_DATE "%Y-%m-%d" UTC)

install(TARGETS kestrum-patch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# The module's place relative to the program is fixed
# (kWindowModuleFromProgramDirectory in core/window_road.h):
# <prefix>/lib/kestrum-patch/modules, whatever the libdir of the system (and
# not a directory that ldconfig would be run for).
install(TARGETS kp_window_qt_module LIBRARY DESTINATION lib/${KP_PACKAGE_NAME}/modules COMPONENT window)
install(FILES ${packaging_dir}/kestrum-patch.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
install(FILES ${packaging_dir}/mime/kestrum-patch.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        COMPONENT window)

# The manual page is installed compressed, as Debian wants it; -n leaves
# name and time out of the header.
configure_file(${packaging_dir}/kestrum-patch.1.in ${out_dir}/kestrum-patch.1 @ONLY)
add_custom_command(OUTPUT ${out_dir}/kestrum-patch.1.gz
  COMMAND gzip -9n -c ${out_dir}/kestrum-patch.1 > ${out_dir}/kestrum-patch.1.gz
  DEPENDS ${out_dir}/kestrum-patch.1 VERBATIM)
set(compressed ${out_dir}/kestrum-patch.1.gz)
install(FILES ${out_dir}/kestrum-patch.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)

# The hicolor icons are taken from the Windows icon file at build time, at
# every size it holds (the deepest colour where one size comes twice), so the
# .ico stays the only source of the picture. A tree that only runs the
# program may do without them; the Debian package may not (icoutils is among
# its Build-Depends, and dh_install fails where the icons are missing).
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
  message(STATUS "icotool not found (icoutils): no hicolor icons")
endif()
add_custom_target(kp_install_files ALL DEPENDS ${compressed} ${icons})
