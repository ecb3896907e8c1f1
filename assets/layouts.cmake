# Layout files: copied into the asset tree, then every one of them is checked against the
# tree's pictures and fonts. A broken layout fails the build with the file and node named.
add_executable(quorvel-layoutcheck ${PROJECT_SOURCE_DIR}/tools/layoutcheck/main.cpp)
target_link_libraries(quorvel-layoutcheck PRIVATE quorvel_engine quorvel_flags)

file(GLOB_RECURSE _layout_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/csb/*)
set(_layout_stamp ${CMAKE_CURRENT_BINARY_DIR}/layouts.copied)
add_custom_command(OUTPUT ${_layout_stamp}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/csb ${QUORVEL_ASSET_DIR}/csb
  COMMAND ${CMAKE_COMMAND} -E touch ${_layout_stamp}
  DEPENDS ${_layout_sources}
  COMMENT "Copying layout files"
  VERBATIM)
# This step copies csb/ itself, so the generic folder copy leaves it alone.
set_property(GLOBAL APPEND PROPERTY QUORVEL_ASSET_FOLDERS_TAKEN csb)
add_custom_target(assets_layouts DEPENDS ${_layout_stamp})
add_dependencies(assets assets_layouts)

# The check runs last, once every other asset step of the tree has finished.
add_custom_command(TARGET assets POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:quorvel-layoutcheck> ${QUORVEL_ASSET_DIR}
  VERBATIM)
add_dependencies(assets quorvel-layoutcheck)
