# The Windows installer (CPack NSIS, Debian's makensis): garolan.exe under Program Files, Start-menu
# and desktop shortcuts that open browser mode, French texts, and an uninstaller that removes the
# program only (the data folder lives under the user's local app data, never in the program's).
# Included by host/windows's build; `cpack -G NSIS` there makes it.
file(READ "${GAROLAN_ROOT}/product.json" product_json)
string(JSON product_name GET "${product_json}" name)
string(JSON product_version GET "${product_json}" version)

# Packaging builds only what it installs, not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS garolan RUNTIME DESTINATION .)

# CPack's own installer script, with French as its one language, a 64-bit Unicode installer (the
# program is 64-bit, and Wine without its 32-bit half runs 64-bit installers only), and its few
# fixed English texts in French.
set(nsis_dir "${CMAKE_BINARY_DIR}/nsis")
file(READ "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in" template)
string(REPLACE "; CPack install script designed for a nmake build"
  "; CPack install script, French only, 64-bit\n  Target amd64-unicode" template "${template}")
string(REGEX REPLACE "!insertmacro MUI_LANGUAGE \"English\"[^\n]*" "@LANGUE@" template "${template}")
string(REGEX REPLACE "[ \t]*!insertmacro MUI_LANGUAGE \"[A-Za-z]+\"[^\n]*\n" "" template
  "${template}")
string(REPLACE "@LANGUE@" "!insertmacro MUI_LANGUAGE \"French\"" template "${template}")
foreach(pair IN ITEMS
    "\"Install Options\"|\"Options d'installation\""
    "\"Choose options for installing |\"Options d'installation de "
    "is already installed. $\\n$\\nDo you want to uninstall the old version before installing the new one?|est déjà installé. $\\n$\\nDésinstaller l'ancienne version avant d'installer la nouvelle ?"
    "\"Uninstall failed.\"|\"La désinstallation a échoué.\""
    "\\Uninstall.lnk|\\Désinstaller.lnk")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 english)
  list(GET pair 1 french)
  string(FIND "${template}" "${english}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "CPack's NSIS template changed: no \"${english}\" to translate")
  endif()
  string(REPLACE "${english}" "${french}" template "${template}")
endforeach()
file(WRITE "${nsis_dir}/NSIS.template.in" "${template}")
list(PREPEND CMAKE_MODULE_PATH "${nsis_dir}")

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME garolan)
set(CPACK_PACKAGE_VENDOR TALVIK)
set(CPACK_PACKAGE_VERSION "${product_version}")
set(CPACK_PACKAGE_FILE_NAME "garolan-${product_version}-windows-installation")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/paquets")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${product_name}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${product_name}")
set(CPACK_NSIS_PACKAGE_NAME "${product_name}")
set(CPACK_NSIS_DISPLAY_NAME "${product_name}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME "garolan.exe")
set(CPACK_NSIS_UNINSTALL_NAME "Desinstaller")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
# Windows has no embedded window: the shortcuts start browser mode, which opens the UI.
set(shortcut "${product_name}.lnk")
set(CPACK_NSIS_CREATE_ICONS_EXTRA
  "CreateShortCut '$SMPROGRAMS\\$STARTMENU_FOLDER\\${shortcut}' '$INSTDIR\\garolan.exe' '--navigateur'
  CreateShortCut '$DESKTOP\\${shortcut}' '$INSTDIR\\garolan.exe' '--navigateur'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA
  "Delete '$SMPROGRAMS\\$START_MENU\\${shortcut}'
  Delete '$DESKTOP\\${shortcut}'")
include(CPack)
