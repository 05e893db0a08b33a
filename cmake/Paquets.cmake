# What a user installs: the Debian package of the Linux program (CPack DEB, `cpack -G DEB` in the
# build folder) and, when mingw-w64 builds garolan.exe, the Windows installer (CPack NSIS, built in
# host/windows's own build). ./package.sh builds both.
include(GNUInstallDirs)
# Packaging builds only what it installs (package.sh builds those targets), not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(GAROLAN_SITE_WEB "https://garolan.talvik.example" CACHE STRING
  "Product web site, shown by software centres (screenshot under it)")
set(GAROLAN_CONTACT "TALVIK <assistance@talvik.example>" CACHE STRING
  "Maintainer of the packages")

set(paquets_dir "${CMAKE_CURRENT_SOURCE_DIR}/packaging")
set(paquets_out "${CMAKE_BINARY_DIR}/paquets")
set(app_id "${GAROLAN_PRODUCT_packageId}")

# The metainfo's newest release is this version's, or software centres announce an old one.
file(READ "${paquets_dir}/linux/${app_id}.metainfo.xml.in" metainfo)
string(REGEX MATCH "<release version=\"([^\"]+)\"" newest "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL GAROLAN_PRODUCT_version)
  message(FATAL_ERROR "packaging/linux/${app_id}.metainfo.xml.in: the first <release> is "
    "\"${CMAKE_MATCH_1}\", product.json says ${GAROLAN_PRODUCT_version}: add its release notes")
endif()
foreach(file IN ITEMS ${app_id}.desktop ${app_id}.metainfo.xml copyright)
  configure_file("${paquets_dir}/linux/${file}.in" "${paquets_out}/${file}" @ONLY)
endforeach()

# The icon is our SVG; its PNG sizes are drawn from it at build time.
set(icon_svg "${CMAKE_CURRENT_SOURCE_DIR}/assets/favicon.svg")
find_program(GAROLAN_RSVG_CONVERT rsvg-convert)
set(icon_pngs "")
if(GAROLAN_RSVG_CONVERT)
  foreach(size IN ITEMS 256 512)
    set(png "${paquets_out}/icone-${size}.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND "${GAROLAN_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${icon_svg}"
      DEPENDS "${icon_svg}" COMMENT "Drawing the ${size} px icon")
    list(APPEND icon_pngs "${png}")
    install(FILES "${png}" RENAME "${app_id}.png"
      DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
else()
  message(STATUS "rsvg-convert (librsvg2-bin) not found: the Debian package would lack its PNG icons")
endif()
# Debian wants its changelog compressed without a time stamp.
set(changelog "${paquets_out}/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
  COMMAND gzip -9nc "${paquets_dir}/linux/changelog" > "${changelog}"
  DEPENDS "${paquets_dir}/linux/changelog" COMMENT "Compressing the package's changelog")
add_custom_target(garolan_paquet_fichiers ALL DEPENDS ${icon_pngs} "${changelog}")

install(TARGETS garolan RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${paquets_out}/${app_id}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${paquets_out}/${app_id}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${icon_svg}" RENAME "${app_id}.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${paquets_out}/copyright" "${changelog}"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/garolan")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME garolan)
set(CPACK_PACKAGE_VENDOR TALVIK)
set(CPACK_PACKAGE_CONTACT "${GAROLAN_CONTACT}")
set(CPACK_PACKAGE_VERSION "${GAROLAN_PRODUCT_version}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${GAROLAN_PRODUCT_name} : gestion hors ligne d'un garage")
# Lines of the control file's long description, each under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Ordres de réparation et factures, tarifs de main-d'œuvre, stock d'huiles"
  "et de pièces, clients et véhicules, caisse. Tout reste sur l'ordinateur du"
  "garage ; les collaborateurs travaillent depuis leur téléphone sur le Wi-Fi"
  "du garage.")
set(CPACK_PACKAGE_DIRECTORY "${paquets_out}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GAROLAN_SITE_WEB}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The icon theme and the menus pick up new files through their triggers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
include(CPack)
