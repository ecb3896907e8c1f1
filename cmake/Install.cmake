# `cmake --install` puts a playable game into a prefix:
#   bin/quorvel, bin/quorvel-server, bin/quorvel-play (server + game together)
#   etc/quorvel.conf                        (found by the programs at ../etc beside them)
#   share/quorvel/assets/                   (the runtime asset tree)
#   share/applications/quorvel.desktop, share/icons/hicolor/<size>/apps/quorvel.png and
#   share/icons/hicolor/scalable/apps/quorvel.svg
set(QUORVEL_ICON_SOURCE ${PROJECT_SOURCE_DIR}/desktop/quorvel.svg)
set(QUORVEL_ICON_SIZES 16 24 32 48 64 128 256)
set(QUORVEL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

find_program(QUORVEL_RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_outputs)
foreach(size ${QUORVEL_ICON_SIZES})
  set(out ${QUORVEL_ICON_DIR}/hicolor/${size}x${size}/apps/quorvel.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_ICON_DIR}/hicolor/${size}x${size}/apps
    COMMAND ${QUORVEL_RSVG_CONVERT} -w ${size} -h ${size} -o ${out} ${QUORVEL_ICON_SOURCE}
    DEPENDS ${QUORVEL_ICON_SOURCE}
    COMMENT "Icon ${size}x${size}" VERBATIM)
  list(APPEND icon_outputs ${out})
endforeach()
# The window's own icon travels with the asset tree.
set(window_icon ${QUORVEL_ASSET_DIR}/icon/quorvel.png)
add_custom_command(OUTPUT ${window_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_ASSET_DIR}/icon
  COMMAND ${QUORVEL_RSVG_CONVERT} -w 64 -h 64 -o ${window_icon} ${QUORVEL_ICON_SOURCE}
  DEPENDS ${QUORVEL_ICON_SOURCE}
  COMMENT "Window icon" VERBATIM)
add_custom_target(quorvel_icons ALL DEPENDS ${icon_outputs} ${window_icon})
add_dependencies(assets quorvel_icons)

install(TARGETS quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quorvel-server)
  install(TARGETS quorvel-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(PROGRAMS ${PROJECT_SOURCE_DIR}/desktop/quorvel-play DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/config/quorvel.conf DESTINATION etc)
install(DIRECTORY ${QUORVEL_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel/assets)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/quorvel.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${QUORVEL_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${QUORVEL_ICON_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
