# libFuzzer build (clang only; `make fuzz`). Instruments every target of the build with ASan and
# UBSan, and makes each src/<module>/**/*_fuzz.cpp an executable in <build>/fuzz linking q_<module>
# (and each ocr-tool/*_fuzz.cpp one linking the tool's parts); the custom target fuzz_targets
# builds them all. Targets under src/ may use the test helpers (tests/support).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QUORVEL_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()

set(QUORVEL_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=fuzzer-no-link;${QUORVEL_SANITIZERS}>")
add_link_options(-fsanitize=address,undefined)

# A timeout is reported whatever thread libFuzzer's alarm lands on (tests/fuzz_alarm.cpp).
add_library(quorvel_fuzz_alarm OBJECT ${CMAKE_SOURCE_DIR}/tests/fuzz_alarm.cpp)

function(quorvel_fuzz_target source)
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} quorvel_fuzz_alarm)
  target_link_options(${name} PRIVATE -Wl,--wrap=LLVMFuzzerTestOneInput)
  # The usual mark of a fuzzing build, on the target alone (the program's code stays as shipped):
  # a target may bound its inputs by it (tests/support/imagetools/fuzz_picture_size.h); its replay does not.
  target_compile_definitions(${name} PRIVATE FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz_targets ${name})
endfunction()

function(quorvel_fuzz_targets)
  file(GLOB_RECURSE fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*_fuzz.cpp)
  add_custom_target(fuzz_targets)
  foreach(source ${fuzz_sources})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/src ${source})
    string(REGEX MATCH "^[^/]+" module ${relative})
    quorvel_fuzz_target(${source} q_${module} quorvel_test_support)
  endforeach()
  # The recognition tool's own readers link only the tool's parts (and header-only test helpers).
  file(GLOB tool_fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ocr-tool/*_fuzz.cpp)
  foreach(source ${tool_fuzz_sources})
    quorvel_fuzz_target(${source} quorvel_ocr_parts quorvel_ocr_one_engine_thread)
    get_filename_component(name ${source} NAME_WE)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  endforeach()
endfunction()

# Runs once every module folder has been added, so each q_<module> exists.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quorvel_fuzz_targets)
