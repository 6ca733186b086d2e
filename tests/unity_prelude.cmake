# Writes OUT: every #include line of SOURCES (a ;-list), each once, in the order first met.
# Rewritten only when that changes, so that editing a test body rebuilds only its own batch.
set(lines "")
foreach(src ${SOURCES})
  file(STRINGS ${src} includes REGEX "^#include ")
  list(APPEND lines ${includes})
endforeach()
list(REMOVE_DUPLICATES lines)
list(JOIN lines "\n" text)
file(CONFIGURE OUTPUT ${OUT} CONTENT "#pragma once\n${text}\n" @ONLY)
