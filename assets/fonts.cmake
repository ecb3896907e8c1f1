# Bitmap fonts for numbers and scores, generated from the game's rounded Japanese face in each
# colour style, for both resource sets: M at scale 1 and L at 2048/960.
add_executable(quorvel-fntgen ${PROJECT_SOURCE_DIR}/tools/fntgen/main.cpp)
target_link_libraries(quorvel-fntgen PRIVATE quorvel_flags PkgConfig::SDL2 PkgConfig::SDL2_TTF
  PkgConfig::SDL2_IMAGE PkgConfig::FONTCONFIG)

set(QUORVEL_BMFONT_FAMILY "MotoyaLMaru:lang=ja" CACHE STRING "fontconfig pattern of the face the bitmap fonts are made from")
set(QUORVEL_BMFONT_FILE "" CACHE FILEPATH "TrueType file for the bitmap fonts (overrides the family)")
if(QUORVEL_BMFONT_FILE)
  set(_fnt_source --font ${QUORVEL_BMFONT_FILE})
else()
  set(_fnt_source --family ${QUORVEL_BMFONT_FAMILY})
endif()

# name fill fill-bottom outline
set(_fnt_styles
  "white_yellow|#FFFFFF|#FFF6D8|#F5A623"
  "lightYellow_brown|#FFF7C2|#FFD84D|#936B44"
  "lightBrown_brown|#F8E2C4|#E0B27A|#936B44"
  "lightGray_gray|#FFFFFF|#D9D9D9|#7A7A7A"
  "brown_white|#936B44|#6E4A2A|#FFFFFF")
set(_fnt_outputs)
foreach(style ${_fnt_styles})
  string(REPLACE "|" ";" parts "${style}")
  list(GET parts 0 name)
  list(GET parts 1 fill)
  list(GET parts 2 bottom)
  list(GET parts 3 outline)
  # set|pixel size|outline px: L is M times 2048/960.
  foreach(set_entry "M|40|4" "L|85|9")
    string(REPLACE "|" ";" sp "${set_entry}")
    list(GET sp 0 set)
    list(GET sp 1 px)
    list(GET sp 2 edge)
    set(out ${QUORVEL_ASSET_DIR}/${set}/BitmapFonts/${name})
    add_custom_command(OUTPUT ${out}.fnt ${out}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_ASSET_DIR}/${set}/BitmapFonts
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:quorvel-fntgen>
        ${_fnt_source} --size ${px} --outline-size ${edge} --fill ${fill} --fill-bottom ${bottom}
        --outline ${outline} --face ${name} --out ${out}
      DEPENDS quorvel-fntgen ${CMAKE_CURRENT_LIST_FILE}
      COMMENT "Bitmap font ${set}/BitmapFonts/${name}.fnt"
      VERBATIM)
    list(APPEND _fnt_outputs ${out}.fnt ${out}.png)
  endforeach()
endforeach()
add_custom_target(assets_bitmap_fonts DEPENDS ${_fnt_outputs})
add_dependencies(assets assets_bitmap_fonts)
