# quorvel_module(<name> DEPS <targets...>): one static library per folder of src/.
# Sources are every *.cpp of the folder (sub-folders included) except *_test.cpp; the tests
# beside them form one GoogleTest program, <name>_tests, registered with CTest.
# Each fuzz target (*_fuzz.cpp) is also built with the normal compiler as <target>_replay, a CTest
# test that feeds it every seed and kept reproducer in tests/fixtures (reproducers of one target sit
# in tests/fixtures/fuzz/<target>/), so a target cannot stop compiling unnoticed.
add_library(quorvel_all INTERFACE)
# The replay driver is the same for every fuzz target: compiled once, linked into each.
add_library(quorvel_fuzz_replay OBJECT ${CMAKE_SOURCE_DIR}/tests/fuzz_replay.cpp
                                       ${CMAKE_SOURCE_DIR}/tests/support/allocation_meter.cpp)
target_include_directories(quorvel_fuzz_replay PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
# The main of every GoogleTest program (GoogleTest's, and a check for sanitizer reports of the
# programs a test starts), in place of GTest::gtest_main.
add_library(quorvel_test_main OBJECT ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_include_directories(quorvel_test_main PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(quorvel_test_main PRIVATE GTest::gtest)

# Every test program, and the programs it starts, waits on the readers of outside files twenty
# times as long as a user's program does (understand/reading_patience.h): a reading a test expects
# to succeed must still succeed on a machine that much slower.
set(QUORVEL_TEST_ENVIRONMENT "QUORVEL_READING_PATIENCE=20")

function(quorvel_module name)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources ${all_sources})
  list(FILTER sources EXCLUDE REGEX "_(test|fuzz)\\.cpp$")
  set(tests ${all_sources})
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  set(fuzzers ${all_sources})
  list(FILTER fuzzers INCLUDE REGEX "_fuzz\\.cpp$")

  add_library(q_${name} STATIC ${sources})
  target_include_directories(q_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(q_${name} PUBLIC ${M_DEPS} Threads::Threads)
  target_link_libraries(quorvel_all INTERFACE q_${name})

  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE q_${name} quorvel_test_support ${M_TEST_DEPS} quorvel_test_main GTest::gmock)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900 ENVIRONMENT ${QUORVEL_TEST_ENVIRONMENT})
  endif()
  foreach(fuzzer ${fuzzers})
    get_filename_component(target ${fuzzer} NAME_WE)
    add_executable(${target}_replay ${fuzzer})
    target_link_libraries(${target}_replay PRIVATE q_${name} quorvel_test_support quorvel_fuzz_replay)
    add_test(NAME ${target}_replay COMMAND ${target}_replay ${CMAKE_SOURCE_DIR}/tests/fixtures)
    set_tests_properties(${target}_replay PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()
