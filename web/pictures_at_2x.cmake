# Links the asset tree ROOT into OUT with its pictures at twice the pixels only (NAME@2x.png,
# not NAME.png): the tree a page of twice the design's pixels downloads, the engine finding
# each picture by its @2x name. Files are hard links where they can be, copies elsewhere.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${ROOT} ${ROOT}/*)
foreach(file ${files})
  if(file MATCHES "\\.png$" AND NOT file MATCHES "@2x\\.png$")
    continue()
  endif()
  get_filename_component(dir ${OUT}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${ROOT}/${file} ${OUT}/${file} COPY_ON_ERROR)
endforeach()
