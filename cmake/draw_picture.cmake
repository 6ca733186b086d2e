# Draws the SVG drawing SRC as the picture OUT, at the size it declares (or WIDTH x HEIGHT),
# and as OUT2X at twice that: each rasterised at full colour into DRAWN and DRAWN2X, then
# reduced to a palette into the tree (quantise_png.cmake). One script for both, as starting a
# CMake for each step cost more than the drawing.
cmake_minimum_required(VERSION 3.25)
set(drawn_1 ${DRAWN})
set(out_1 ${OUT})
set(drawn_2 ${DRAWN2X})
set(out_2 ${OUT2X})
foreach(density 1 2)
  # What quantise_png.cmake reads.
  set(IN ${drawn_${density}})
  set(OUT ${out_${density}})
  set(size --zoom ${density})
  if(WIDTH)
    math(EXPR w "${WIDTH} * ${density}")
    math(EXPR h "${HEIGHT} * ${density}")
    set(size --width ${w} --height ${h})
  endif()
  get_filename_component(drawn_dir ${IN} DIRECTORY)
  get_filename_component(out_dir ${OUT} DIRECTORY)
  file(MAKE_DIRECTORY ${drawn_dir} ${out_dir})
  execute_process(COMMAND ${RSVG} ${size} --output ${IN} ${SRC} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "rsvg-convert could not draw ${SRC} (status ${status})")
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/quantise_png.cmake)
endforeach()
