# Build rules for the runtime asset tree: one custom command per sheet, picture, sound and
# copied file, each depending on exactly its own sources, so touching one source rebuilds only
# what comes from it. Used by assets/CMakeLists.txt (and by the tools' tests on a small fixture).
#
# Before use, set:
#   QUORVEL_ASSET_DIR           root of the runtime asset tree
#   QUORVEL_ASSETPACK_COMMAND   how to run the asset builder (a path or $<TARGET_FILE:...>)
#   QUORVEL_ASSETPACK_DEPENDS   what every step depends on (the builder's target or file)
#   QUORVEL_ASSET_SETS          resource sets as NAME=SCALE (e.g. "M=1;L=2.1333333333333333")
#   QUORVEL_ASSET_WORK_DIR      scratch space for steps that need it

# Registers files as products of the asset build (the `assets` target builds them all).
function(quorvel_asset_outputs)
  set_property(GLOBAL APPEND PROPERTY QUORVEL_ASSET_OUTPUTS ${ARGN})
endfunction()

function(_quorvel_asset_relative out path)
  file(RELATIVE_PATH rel ${QUORVEL_ASSET_DIR} ${path})
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

# A folder of SVG frames becomes sheet <name> in every resource set.
function(quorvel_asset_sheet name source_dir)
  file(GLOB svgs CONFIGURE_DEPENDS ${source_dir}/*.svg)
  list(SORT svgs)
  if(NOT svgs)
    return()
  endif()
  foreach(set_entry ${QUORVEL_ASSET_SETS})
    string(REPLACE "=" ";" parts ${set_entry})
    list(GET parts 0 set_name)
    list(GET parts 1 scale)
    set(dir ${QUORVEL_ASSET_DIR}/${set_name})
    _quorvel_asset_relative(rel ${dir}/${name}.png)
    add_custom_command(
      OUTPUT ${dir}/${name}.png ${dir}/${name}.plist
      COMMAND ${QUORVEL_ASSETPACK_COMMAND} sheet --name ${name} --scale ${scale} --out-dir ${dir} ${svgs}
      DEPENDS ${svgs} ${QUORVEL_ASSETPACK_DEPENDS}
      COMMENT "Packing sprite sheet ${rel}"
      VERBATIM)
    quorvel_asset_outputs(${dir}/${name}.png ${dir}/${name}.plist)
  endforeach()
endfunction()

# Each SVG of the folder becomes a single picture <stem>.png in every resource set.
function(quorvel_asset_pictures source_dir)
  file(GLOB svgs CONFIGURE_DEPENDS ${source_dir}/*.svg)
  foreach(svg ${svgs})
    get_filename_component(stem ${svg} NAME_WE)
    foreach(set_entry ${QUORVEL_ASSET_SETS})
      string(REPLACE "=" ";" parts ${set_entry})
      list(GET parts 0 set_name)
      list(GET parts 1 scale)
      set(out ${QUORVEL_ASSET_DIR}/${set_name}/${stem}.png)
      _quorvel_asset_relative(rel ${out})
      add_custom_command(
        OUTPUT ${out}
        COMMAND ${QUORVEL_ASSETPACK_COMMAND} picture --scale ${scale} --out ${out} ${svg}
        DEPENDS ${svg} ${QUORVEL_ASSETPACK_DEPENDS}
        COMMENT "Rendering picture ${rel}"
        VERBATIM)
      quorvel_asset_outputs(${out})
    endforeach()
  endforeach()
endfunction()

# Each SVG of the folder becomes <dest_subdir>/<stem>.png at one fixed scale (pictures that the
# engine scales itself, such as particle textures, need no per-set copies).
function(quorvel_asset_pictures_into source_dir dest_subdir scale)
  file(GLOB svgs CONFIGURE_DEPENDS ${source_dir}/*.svg)
  foreach(svg ${svgs})
    get_filename_component(stem ${svg} NAME_WE)
    set(out ${QUORVEL_ASSET_DIR}/${dest_subdir}/${stem}.png)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${QUORVEL_ASSETPACK_COMMAND} picture --scale ${scale} --out ${out} ${svg}
      DEPENDS ${svg} ${QUORVEL_ASSETPACK_DEPENDS}
      COMMENT "Rendering picture ${dest_subdir}/${stem}.png"
      VERBATIM)
    quorvel_asset_outputs(${out})
  endforeach()
endfunction()

# Each recipe <name>.sox of the folder becomes <dest_subdir>/<name>.ogg.
function(quorvel_asset_sounds source_dir dest_subdir)
  file(GLOB recipes CONFIGURE_DEPENDS ${source_dir}/*.sox)
  foreach(recipe ${recipes})
    get_filename_component(stem ${recipe} NAME_WE)
    set(out ${QUORVEL_ASSET_DIR}/${dest_subdir}/${stem}.ogg)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${QUORVEL_ASSETPACK_COMMAND} sound --out ${out} ${recipe}
      DEPENDS ${recipe} ${QUORVEL_ASSETPACK_DEPENDS}
      COMMENT "Rendering sound ${dest_subdir}/${stem}.ogg"
      VERBATIM)
    quorvel_asset_outputs(${out})
  endforeach()
endfunction()

# A movie script (and every other file of its folder: the template) becomes `out`.
function(quorvel_asset_movie script out)
  get_filename_component(dir ${script} DIRECTORY)
  get_filename_component(stem ${script} NAME_WE)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*)
  _quorvel_asset_relative(rel ${out})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${QUORVEL_ASSETPACK_COMMAND} movie --out ${out} --work-dir ${QUORVEL_ASSET_WORK_DIR}/movie-${stem} ${script}
    DEPENDS ${sources} ${QUORVEL_ASSETPACK_DEPENDS}
    COMMENT "Rendering movie ${rel}"
    VERBATIM)
  quorvel_asset_outputs(${out})
endfunction()

# Copies the first installed font family among the given names to `out`; the build fails
# with a clear message when none is installed.
function(quorvel_asset_font out)
  _quorvel_asset_relative(rel ${out})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${QUORVEL_ASSETPACK_COMMAND} font --out ${out} ${ARGN}
    DEPENDS ${QUORVEL_ASSETPACK_DEPENDS}
    COMMENT "Placing the Japanese font as ${rel}"
    VERBATIM)
  quorvel_asset_outputs(${out})
endfunction()

# Copies a folder of ready files into the tree, one command per file.
function(quorvel_asset_copy_folder source_dir dest_subdir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${source_dir}/*)
  foreach(src ${files})
    file(RELATIVE_PATH rel ${source_dir} ${src})
    set(out ${QUORVEL_ASSET_DIR}/${dest_subdir}/${rel})
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
      DEPENDS ${src}
      COMMENT "Copying ${dest_subdir}/${rel}"
      VERBATIM)
    quorvel_asset_outputs(${out})
  endforeach()
endfunction()

# Makes `target` build every registered output. Call once, after all steps are declared.
function(quorvel_asset_finish target)
  get_property(outputs GLOBAL PROPERTY QUORVEL_ASSET_OUTPUTS)
  add_custom_target(${target}_files DEPENDS ${outputs})
  add_dependencies(${target} ${target}_files)
endfunction()
