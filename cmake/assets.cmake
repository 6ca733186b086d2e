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
# the tree (cmake/draw_picture.cmake), once at its size and once at twice it, as NAME@2x.png
# beside it: the set a screen of twice the design's pixels draws (the engine takes it at the
# design size).
set(STATION_DRAW_PICTURE ${CMAKE_SOURCE_DIR}/cmake/draw_picture.cmake)
# Where the full-colour drawings are, for the test that compares the tree with them; none when
# the pictures are copied from another build.
if(NOT STATION_MEDIA_FROM)
  set_property(GLOBAL PROPERTY STATION_DRAWN_ROOT ${CMAKE_CURRENT_BINARY_DIR}/drawn)
endif()

# An SVG drawing: SRC -> root/NAME.png at the size it declares (or WIDTH x HEIGHT, the
# thumbnails), and root/NAME@2x.png at twice that.
function(station_picture src name)
  cmake_parse_arguments(PARSE_ARGV 2 size "" "WIDTH;HEIGHT" "")
  if(STATION_MEDIA_FROM)
    station_copy(${STATION_MEDIA_FROM}/${name}.png ${name}.png)
    station_copy(${STATION_MEDIA_FROM}/${name}@2x.png ${name}@2x.png)
    return()
  endif()
  set(out ${STATION_ASSET_ROOT}/${name}.png)
  set(out2x ${STATION_ASSET_ROOT}/${name}@2x.png)
  set(drawn ${CMAKE_CURRENT_BINARY_DIR}/drawn/${name})
  set(size)
  if(size_WIDTH)
    set(size -DWIDTH=${size_WIDTH} -DHEIGHT=${size_HEIGHT})
  endif()
  add_custom_command(OUTPUT ${out} ${out2x}
    COMMAND ${CMAKE_COMMAND} -DRSVG=${STATION_RSVG} -DPNGQUANT=${STATION_PNGQUANT} -DSRC=${src}
      -DDRAWN=${drawn}.png -DDRAWN2X=${drawn}@2x.png -DOUT=${out} -DOUT2X=${out2x} ${size}
      -P ${STATION_DRAW_PICTURE}
    DEPENDS ${src} ${STATION_DRAW_PICTURE} ${CMAKE_SOURCE_DIR}/cmake/quantise_png.cmake
    COMMENT "Drawing ${name}.png and ${name}@2x.png" VERBATIM)
  station_asset_file(${out})
  station_asset_file(${out2x})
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
      station_picture("" ${folder}/${n})
      continue()
    endif()
    add_custom_command(OUTPUT ${dir}/${n}.svg
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${Python3_EXECUTABLE} ${generator} ${kind} ${n} ${count} ${dir}/${n}.svg
      DEPENDS ${generator}
      COMMENT "Drawing frame ${folder}/${n}.svg" VERBATIM)
    station_picture(${dir}/${n}.svg ${folder}/${n})
  endforeach()
endfunction()
