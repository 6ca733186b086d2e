# Installs the build into a new prefix outside the build tree and plays the installed
# station headless with no --assets: it finds its own asset tree and starts the game.
# Run by ctest with -DBUILD=<build dir> (and -DEMULATOR=<command> for another processor's).
string(RANDOM LENGTH 8 suffix)
set(prefix "/tmp/station-install-${suffix}")
if(DEFINED ENV{TMPDIR})
  set(prefix "$ENV{TMPDIR}/station-install-${suffix}")
endif()

function(fail what)
  file(REMOVE_RECURSE "${prefix}")
  message(FATAL_ERROR "${what}")
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  fail("cmake --install failed: ${status}")
endif()

set(entry "${prefix}/share/applications/station-jobs.desktop")
foreach(file bin/station share/station/assets/misc/icon.png
    share/icons/hicolor/256x256/apps/station-jobs.png share/applications/station-jobs.desktop)
  if(NOT EXISTS "${prefix}/${file}")
    fail("the install has no ${file}")
  endif()
endforeach()
file(STRINGS "${entry}" exec REGEX "^Exec=")
file(STRINGS "${entry}" icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=station" OR NOT icon STREQUAL "Icon=station-jobs")
  fail("the desktop entry starts '${exec}' with '${icon}'")
endif()

# From another folder, without a display: the splash and then the main menu.
execute_process(COMMAND ${EMULATOR} "${prefix}/bin/station" --headless --seconds 8 --trace "${prefix}/trace.jsonl"
  WORKING_DIRECTORY "${prefix}" RESULT_VARIABLE status ERROR_VARIABLE errors)
file(READ "${prefix}/trace.jsonl" trace)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  fail("the installed station ended with ${status}: ${errors}")
endif()
if(NOT trace MATCHES "\"ev\":\"scene\",\"class\":\"MainMenu\"" OR trace MATCHES "\"ev\":\"error\"")
  fail("the installed station did not reach the main menu cleanly:\n${trace}")
endif()
file(REMOVE_RECURSE "${prefix}")
