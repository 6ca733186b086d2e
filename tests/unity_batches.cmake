# The test executables compile their files in batches: most of a test file's compile time goes
# into the headers and the templates it shares with the others, so a batch pays it once.
# Each file stays as isolated as on its own: it is included inside a namespace of its own, so
# its anonymous namespace, statics and using-directives reach no other file of its batch. For
# that, every header the test files include comes first, outside those namespaces (a prelude
# made of their #include lines, precompiled once for the target), so that a file's own #include
# lines find them done.
function(station_test_batches target)
  get_target_property(relative ${target} SOURCES)
  set(sources "")
  foreach(src ${relative})
    cmake_path(ABSOLUTE_PATH src NORMALIZE OUTPUT_VARIABLE src)
    list(APPEND sources ${src})
  endforeach()
  set(prelude ${CMAKE_CURRENT_BINARY_DIR}/${target}_prelude.h)
  add_custom_command(OUTPUT ${prelude}
    COMMAND ${CMAKE_COMMAND} "-DSOURCES=${sources}" -DOUT=${prelude}
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/unity_prelude.cmake
    DEPENDS ${sources} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/unity_prelude.cmake
    COMMENT "Collecting the includes of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${prelude})
  target_precompile_headers(${target} PRIVATE ${prelude})
  # The tests' own code gains nothing from the build's optimisation (the game they test keeps
  # it), and -O2 about doubles their compile time. (Clang's -Og is its -O1.)
  target_compile_options(${target} PRIVATE $<IF:$<CXX_COMPILER_ID:Clang>,-O0,-Og>)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8
    UNITY_BUILD_UNIQUE_ID STATION_TEST_FILE
    UNITY_BUILD_CODE_BEFORE_INCLUDE "namespace STATION_TEST_FILE {"
    UNITY_BUILD_CODE_AFTER_INCLUDE "}")
endfunction()
