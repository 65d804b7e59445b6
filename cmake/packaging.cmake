# Install rules, and the packages that CMake makes. Everything a user
# receives is installed as the component "program" (and on Linux "window"),
# so that nothing else a build tree may hold (test programs, GoogleTest) ends
# up in a package.
#   Linux:   cmake --install (prefix-relative): the program (component
#            "program") and its window module with the desktop entry, the
#            icons and the file type (component "window"). The Debian source
#            package (debian/) builds the two packages kestrum-patch and
#            kestrum-patch-qt from this install.
#   Windows: a zip with the x86_64 and i686 programs, a read-me and the
#            licence (CPack's ZIP); the i686 build tree is named by
#            KP_ZIP_I686_BUILD_DIR. And the Windows Installer package of the
#            tree's own architecture (target kp_msi, made by
#            packaging/windows/make-msi.sh with wixl).
set(KP_PACKAGE_NAME kestrum-patch)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Each platform's install rules and package generator, in a file of its own.
include(${CMAKE_CURRENT_LIST_DIR}/packaging_${KP_PLATFORM}.cmake)
