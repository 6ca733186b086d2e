# Rules that build the asset tree, one custom command per file with its real inputs, so that
# a change rebuilds only what it touches. Every output is collected in the global property
# STATION_ASSET_FILES for the target that builds them all.
find_program(STATION_RSVG rsvg-convert REQUIRED)
find_program(STATION_SOX sox REQUIRED)
find_program(STATION_ESPEAK espeak-ng REQUIRED)
find_program(STATION_PNGQUANT pngquant REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(STATION_ASSET_ROOT ${CMAKE_BINARY_DIR}/assets)
# The pictures and sounds do not depend on how the code is compiled: a second build of the same
# sources (CI's sanitizer build) can take them from the first one's tree instead of drawing and
# synthesising them again. It still compiles the scenes with its own scene compiler.
set(STATION_MEDIA_FROM "" CACHE PATH
    "Asset tree of another build of these sources to copy the pictures and sounds from")

function(station_asset_file out)
  set_property(GLOBAL APPEND PROPERTY STATION_ASSET_FILES ${out})
endfunction()

# Every picture is drawn at full colour into the build folder, then reduced to a palette into
# the tree (cmake/quantise_png.cmake). Sets, for the picture NAME, `drawn` (the full-colour
# file), `drawn_dir` and `quantise` (the command of the second stage) in the caller.
set(STATION_QUANTISE ${CMAKE_SOURCE_DIR}/cmake/quantise_png.cmake)
macro(station_png_stages name)
  set(drawn ${CMAKE_CURRENT_BINARY_DIR}/drawn/${name}.png)
  get_filename_component(drawn_dir ${drawn} DIRECTORY)
  set(quantise COMMAND ${CMAKE_COMMAND} -DPNGQUANT=${STATION_PNGQUANT} -DIN=${drawn}
    -DOUT=${STATION_ASSET_ROOT}/${name}.png -P ${STATION_QUANTISE})
endmacro()

# An SVG drawing rasterised at the size it declares: SRC -> root/NAME.png.
function(station_svg src name)
  if(STATION_MEDIA_FROM)
    station_copy(${STATION_MEDIA_FROM}/${name}.png ${name}.png)
    return()
  endif()
  set(out ${STATION_ASSET_ROOT}/${name}.png)
  station_png_stages(${name})
  get_filename_component(dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir} ${drawn_dir}
    COMMAND ${STATION_RSVG} --output ${drawn} ${src}
    ${quantise}
    DEPENDS ${src} ${STATION_QUANTISE}
    COMMENT "Drawing ${name}.png" VERBATIM)
  station_asset_file(${out})
endfunction()

# The same drawing scaled to WIDTH x HEIGHT: SRC -> root/NAME.png (thumbnails).
function(station_svg_scaled src name width height)
  if(STATION_MEDIA_FROM)
    station_copy(${STATION_MEDIA_FROM}/${name}.png ${name}.png)
    return()
  endif()
  set(out ${STATION_ASSET_ROOT}/${name}.png)
  station_png_stages(${name})
  get_filename_component(dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir} ${drawn_dir}
    COMMAND ${STATION_RSVG} --width ${width} --height ${height} --output ${drawn} ${src}
    ${quantise}
    DEPENDS ${src} ${STATION_QUANTISE}
    COMMENT "Drawing ${name}.png" VERBATIM)
  station_asset_file(${out})
endfunction()

# A sound synthesised from its recipe: SRC -> root/NAME.mp3.
function(station_sound src name)
  if(STATION_MEDIA_FROM)
    station_copy(${STATION_MEDIA_FROM}/${name}.mp3 ${name}.mp3)
    return()
  endif()
  set(out ${STATION_ASSET_ROOT}/${name}.mp3)
  set(driver ${CMAKE_SOURCE_DIR}/assets/sounds/synth.py)
  get_filename_component(dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${Python3_EXECUTABLE} ${driver} ${src} ${out}
    DEPENDS ${src} ${driver} ${CMAKE_SOURCE_DIR}/assets/sounds/levels.py
    COMMENT "Synthesising ${name}.mp3" VERBATIM)
  station_asset_file(${out})
endfunction()

# A file taken into the tree as it is: SRC -> root/NAME.
function(station_copy src name)
  set(out ${STATION_ASSET_ROOT}/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${out}
    DEPENDS ${src}
    COMMENT "Copying ${name}" VERBATIM)
  station_asset_file(${out})
endfunction()

# A scene source compiled by our scene compiler: SRC -> root/scenes/NAME.csb.
function(station_scene src name)
  set(out ${STATION_ASSET_ROOT}/scenes/${name}.csb)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${STATION_ASSET_ROOT}/scenes
    COMMAND $<TARGET_FILE:station_scenec> ${src} ${out}
    DEPENDS ${src} station_scenec
    COMMENT "Compiling scenes/${name}.csb" VERBATIM)
  station_asset_file(${out})
endfunction()

# A looping frame sequence drawn by the frame generator: root/FOLDER/1.png .. COUNT.png.
function(station_frames kind folder count)
  set(generator ${CMAKE_SOURCE_DIR}/assets/art/frames.py)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/frames/${folder})
  foreach(n RANGE 1 ${count})
    if(STATION_MEDIA_FROM)
      station_svg("" ${folder}/${n})
      continue()
    endif()
    add_custom_command(OUTPUT ${dir}/${n}.svg
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${Python3_EXECUTABLE} ${generator} ${kind} ${n} ${count} ${dir}/${n}.svg
      DEPENDS ${generator}
      COMMENT "Drawing frame ${folder}/${n}.svg" VERBATIM)
    station_svg(${dir}/${n}.svg ${folder}/${n})
  endforeach()
endfunction()
