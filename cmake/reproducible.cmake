# Release builds give the same bytes from the same commit, whatever the
# folder, the time or the user (docs/reproducible-builds.md). scripts/package.sh
# sets SOURCE_DATE_EPOCH to the commit's date; the tools take their dates
# from it (the linker's PE TimeDateStamp, CPack's archive members, the
# manual page's and changelog's dates, the MSI's summary).

# The build folder is no part of the result: file names that reach an object
# (__FILE__, debug information) are written relative to the trees.
add_compile_options("$<$<CONFIG:Release>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
                    "$<$<CONFIG:Release>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")

# The date a program carries is read at link time, so a tree linked for an
# earlier commit would keep that commit's date. This file changes with the
# date, and the targets that carry one (kp_link_date) are linked again.
set(KP_SOURCE_DATE_FILE ${PROJECT_BINARY_DIR}/generated/source_date_epoch)
file(CONFIGURE OUTPUT ${KP_SOURCE_DATE_FILE} CONTENT "$ENV{SOURCE_DATE_EPOCH}\n")
function(kp_link_date)
  set_property(TARGET ${ARGN} APPEND PROPERTY LINK_DEPENDS ${KP_SOURCE_DATE_FILE})
endfunction()
