# Removes from the asset tree ROOT every file that no rule builds any more (the list in
# LIST, one path a line), so a deleted or renamed source leaves nothing behind for the
# game to find.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${LIST} expected)
file(GLOB_RECURSE present LIST_DIRECTORIES false ${ROOT}/*)
foreach(file ${present})
  if(NOT file IN_LIST expected)
    message(STATUS "Removing ${file}: no source builds it")
    file(REMOVE ${file})
  endif()
endforeach()
