# The tutorial's pictures: each SVG of tutorial/ becomes TutorialParts/<name>.png in every
# resource set. They are single pictures, not a sheet: the tutorial loads the page it shows
# and drops it again once the page has slid away.
foreach(_tutorial_set ${QUORVEL_ASSET_SETS})
  string(REPLACE "=" ";" _tutorial_parts ${_tutorial_set})
  list(GET _tutorial_parts 0 _tutorial_set_name)
  list(GET _tutorial_parts 1 _tutorial_scale)
  quorvel_asset_pictures_into(${CMAKE_CURRENT_SOURCE_DIR}/tutorial
    ${_tutorial_set_name}/TutorialParts ${_tutorial_scale})
endforeach()
