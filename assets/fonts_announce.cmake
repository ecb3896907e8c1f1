# The big number on the level-up medal: the brown-on-white style of the number fonts at the
# medal's size, digits and separators only.
set(_announce_fnt_outputs)
foreach(set_entry "M|104|8" "L|222|17")
  string(REPLACE "|" ";" sp "${set_entry}")
  list(GET sp 0 set)
  list(GET sp 1 px)
  list(GET sp 2 edge)
  set(out ${QUORVEL_ASSET_DIR}/${set}/BitmapFonts/levelNumber_brown_white)
  add_custom_command(OUTPUT ${out}.fnt ${out}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_ASSET_DIR}/${set}/BitmapFonts
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:quorvel-fntgen>
      ${_fnt_source} --size ${px} --outline-size ${edge} --fill "#936B44" --fill-bottom "#6E4A2A"
      --outline "#FFFFFF" --chars "0123456789," --face levelNumber_brown_white --out ${out}
    DEPENDS quorvel-fntgen ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Bitmap font ${set}/BitmapFonts/levelNumber_brown_white.fnt"
    VERBATIM)
  list(APPEND _announce_fnt_outputs ${out}.fnt ${out}.png)
endforeach()
add_custom_target(assets_announce_fonts DEPENDS ${_announce_fnt_outputs})
add_dependencies(assets assets_announce_fonts)
