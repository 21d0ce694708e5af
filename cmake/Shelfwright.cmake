# Shared build rules for every layer.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(SHELFWRIGHT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The check of stack use after return acts only where ASAN_OPTIONS asks for it, which no run of
  # ours does: its instrumentation, in every function, only cost the compiles some 8%.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize-address-use-after-return=never)
  endif()
  add_link_options(-fsanitize=address,undefined)
  # The instrumented test and fuzz programs keep their debug information for the sanitizers'
  # reports, compressed: some eighty of them uncompressed fill a build machine's disk.
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# ThreadSanitizer cannot share a program with AddressSanitizer: it is a build of its own.
if(SHELFWRIGHT_TSAN)
  if(SHELFWRIGHT_SANITIZE OR SHELFWRIGHT_FUZZ)
    message(FATAL_ERROR "SHELFWRIGHT_TSAN excludes SHELFWRIGHT_SANITIZE and SHELFWRIGHT_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# With the sanitizers on as well, one build serves the tests and the fuzz targets, and only the
# fuzz programs link libFuzzer's driver. The code is instrumented for libFuzzer's coverage, so
# that the fuzz programs can mutate their inputs and not only replay them. In the build that links
# every target into one program (the ci preset) the code under test is what counts: the test
# programs', benchmarks' and targets' own code goes without (SW_UNCOVERED_OPTIONS), which keeps
# their compiles and runs as fast as before; and the layers take the edge counters and the
# comparisons libFuzzer steers by, without the indirect-call hooks, which cost CI's build about a
# tenth more of its compile time for little guidance.
set(SW_UNCOVERED_OPTIONS "")
if(SHELFWRIGHT_FUZZ)
  if(SHELFWRIGHT_SANITIZE)
    if(SHELFWRIGHT_FUZZ_ONE_PROGRAM)
      set(_coverage inline-8bit-counters,pc-table,trace-cmp)
      add_compile_options(-fsanitize-coverage=${_coverage})
      set(SW_UNCOVERED_OPTIONS -fno-sanitize-coverage=${_coverage})
    else()
      add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
  else()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# Unity builds and precompiled headers. Every layer library and test program compiles its
# sources in unity batches of SHELFWRIGHT_UNITY_BATCH files and with precompiled headers: the
# standard headers, GoogleTest for test programs, and the layer headers named with PCH.
# The ci and tsan presets take batches of 32, which compile the inline code and templates their
# sources share once for twice as many sources (the largest layer in an eighth less processor
# time); with GCC a batch of 32 of the GUI tests needs 1.5 GB, too much on many cores at once.
set(SHELFWRIGHT_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")
# Options for the test programs' own code only (the ci preset compiles it unoptimised, which
# halves its compile time; the layers it tests keep the build's optimisation). The ci preset's
# benchmark smoke program and corpus-replay program take them for their own code as well.
set(SHELFWRIGHT_TEST_COMPILE_OPTIONS "" CACHE STRING "Extra compile options of test programs")
set(SW_LAYER_PCH <algorithm> <atomic> <cstdint> <cstdlib> <cstring> <functional> <map> <memory>
    <mutex> <string> <vector>)
set(SW_TESTS_PCH <gtest/gtest.h> <gmock/gmock.h> ${SW_LAYER_PCH})

# GCC takes the sources that a unity batch includes for headers and then warns about every test
# fixture kept in an anonymous namespace.
if(SHELFWRIGHT_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

# Every header compiles alone (SHELFWRIGHT_HEADER_CHECK, on in the ci preset): a translation unit
# of its own that includes it and nothing else, with the flags of the target whose folder holds it
# and without the precompiled headers, so that a header that leans on what its includer brought
# in fails the build, where the unity batches and the precompiled standard headers would hide it.
# The units are compiled unoptimised, without debug information: only their parsing is wanted.
option(SHELFWRIGHT_HEADER_CHECK "Compile every header alone as part of the build" OFF)

# sw_header_check(TARGET HEADER...): the headers, with the target's flags (the target header_check
# builds every check alone).
function(sw_header_check target)
  if(NOT SHELFWRIGHT_HEADER_CHECK OR NOT TARGET ${target} OR NOT ARGN)
    return()
  endif()
  set(_units "")
  foreach(_header ${ARGN})
    file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_header})
    set(_unit ${CMAKE_BINARY_DIR}/header-check/${_relative}.cpp)
    file(CONFIGURE OUTPUT ${_unit} CONTENT "#include \"${_relative}\"\n")
    list(APPEND _units ${_unit})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SW_CHECKED_HEADERS ${ARGN})
  if(NOT TARGET header_check)
    add_custom_target(header_check)
  endif()
  if(TARGET ${target}_header_check)
    target_sources(${target}_header_check PRIVATE ${_units})
    return()
  endif()
  add_library(${target}_header_check OBJECT ${_units})
  add_dependencies(header_check ${target}_header_check)
  set_target_properties(${target}_header_check PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${target}_header_check PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target}_header_check PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${target}_header_check PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> ${SW_UNCOVERED_OPTIONS} -O0 -g0)
endfunction()

# sw_header_check_globs(TARGET FOLDER PATTERN... [EXCLUDE REGEX...]): the headers that the
# patterns (relative to the folder) find, less those whose path relative to it matches an EXCLUDE.
function(sw_header_check_globs target folder)
  cmake_parse_arguments(H "" "" "EXCLUDE" ${ARGN})
  set(_patterns ${H_UNPARSED_ARGUMENTS})
  list(TRANSFORM _patterns PREPEND ${folder}/)
  file(GLOB _found RELATIVE ${folder} CONFIGURE_DEPENDS ${_patterns})
  foreach(_excluded ${H_EXCLUDE})
    list(FILTER _found EXCLUDE REGEX "${_excluded}")
  endforeach()
  list(TRANSFORM _found PREPEND ${folder}/)
  sw_header_check(${target} ${_found})
endfunction()

# Called once every target exists: a header that no target checks is named, so that a new folder
# cannot slip past the check.
function(sw_header_check_complete)
  if(NOT SHELFWRIGHT_HEADER_CHECK)
    return()
  endif()
  get_property(_checked GLOBAL PROPERTY SW_CHECKED_HEADERS)
  file(GLOB_RECURSE _all RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*.h)
  list(FILTER _all EXCLUDE REGEX "^build/")
  if(NOT TARGET fuzz_corpus)
    list(FILTER _all EXCLUDE REGEX "^fuzz/")
  endif()
  if(NOT TARGET bench_smoke)
    list(FILTER _all EXCLUDE REGEX "^bench/")
  endif()
  list(TRANSFORM _all PREPEND ${PROJECT_SOURCE_DIR}/)
  list(REMOVE_ITEM _all ${_checked})
  if(_all)
    list(JOIN _all "\n  " _unchecked)
    message(FATAL_ERROR "SHELFWRIGHT_HEADER_CHECK: no target checks these headers (sw_header_check in their folder's CMakeLists.txt):\n  ${_unchecked}")
  endif()
endfunction()

function(_sw_fast_build target)
  if(SHELFWRIGHT_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SHELFWRIGHT_UNITY_BATCH})
  endif()
  if(SHELFWRIGHT_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# sw_layer(NAME DEPS ... [PCH header...] [EXCLUDE sub-folder...]): one static library from every
# .cpp in the folder and its sub-folders, except tests/ and the sub-folders named (which build on
# their own).
function(sw_layer name)
  cmake_parse_arguments(L "" "" "DEPS;PCH;EXCLUDE" ${ARGN})
  # Filtered on paths relative to the layer, so that a checkout whose own path holds "/tests/" or
  # an excluded folder's name keeps its sources.
  file(GLOB _rel RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  list(FILTER _rel EXCLUDE REGEX "^tests/")
  foreach(_excluded ${L_EXCLUDE})
    list(FILTER _rel EXCLUDE REGEX "^${_excluded}/")
  endforeach()
  list(TRANSFORM _rel PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE _srcs)
  if(NOT _srcs)
    # A layer that has no code yet still gives its dependants a target to link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  _sw_fast_build(${name} ${SW_LAYER_PCH} ${L_PCH})
  set(_excluded_headers "^tests/")
  foreach(_excluded ${L_EXCLUDE})
    list(APPEND _excluded_headers "^${_excluded}/")
  endforeach()
  sw_header_check_globs(${name} ${CMAKE_CURRENT_SOURCE_DIR} *.h */*.h EXCLUDE ${_excluded_headers})
endfunction()

# sw_layer_tests(NAME DEPS ... [PCH header...]): one GoogleTest program from every .cpp in tests/.
function(sw_layer_tests name)
  if(NOT SHELFWRIGHT_TESTS)
    return()
  endif()
  cmake_parse_arguments(L "" "" "DEPS;PCH" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_compile_options(${name} PRIVATE ${SHELFWRIGHT_TEST_COMPILE_OPTIONS} ${SW_UNCOVERED_OPTIONS})
  target_link_libraries(${name} PRIVATE ${L_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  sw_link_whole(${name})
  _sw_fast_build(${name} ${SW_TESTS_PCH} ${L_PCH})
  # Labelled with the program's name, so that a preset can run the tests of some layers only.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SHELFWRIGHT_TEST=1" LABELS ${name})
  sw_header_check_globs(${name} ${CMAKE_CURRENT_SOURCE_DIR} tests/*.h tests/*/*.h)
endfunction()

# sw_link_seam(lower upper...): the lower layer also links the upper ones (static libraries may
# depend on each other in a cycle; the linker sees them repeated). Layers without code yet are
# interface targets and need no seam.
function(sw_link_seam lower)
  get_target_property(_type ${lower} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  foreach(_upper ${ARGN})
    get_target_property(_utype ${_upper} TYPE)
    if(NOT _utype STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${lower} PUBLIC ${_upper})
    endif()
  endforeach()
  # A program may pull an object from the last copy of one member that needs another member
  # again; repeating the cycle often enough lets every such chain resolve.
  set_property(TARGET ${lower} PROPERTY LINK_INTERFACE_MULTIPLICITY 8)
endfunction()

# Class records and one-time procedures register themselves from static initialisers, so an
# object file the program never refers to would leave its classes unknown to the class
# registry. Programs that create objects by name link the layer libraries' objects whole.
# sw_link_whole(TARGET) marks a program; sw_apply_whole_archive() (called once every layer,
# seam and program exists) adds the link options, covering every layer library the program
# reaches. Whole archives go in front of the program's own objects; the normal entries of the
# same libraries that follow then add nothing twice.
function(sw_link_whole target)
  set_property(GLOBAL APPEND PROPERTY SW_WHOLE_ARCHIVE_TARGETS ${target})
endfunction()

# A future application program: its sources, linked to the given layers with every class seen.
function(sw_application_program name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  sw_link_whole(${name})
endfunction()

function(_sw_layer_closure out)
  set(_seen "")
  set(_todo ${ARGN})
  while(_todo)
    list(POP_FRONT _todo _lib)
    if(NOT _lib MATCHES "^sw_" OR NOT TARGET ${_lib} OR _lib IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_lib})
    get_target_property(_type ${_lib} TYPE)
    set(_next "")
    if(_type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_next ${_lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(_next ${_lib} LINK_LIBRARIES)
    endif()
    if(_next)
      list(APPEND _todo ${_next})
    endif()
  endwhile()
  set(_static "")
  foreach(_lib ${_seen})
    get_target_property(_type ${_lib} TYPE)
    if(_type STREQUAL "STATIC_LIBRARY")
      list(APPEND _static ${_lib})
    endif()
  endforeach()
  set(${out} ${_static} PARENT_SCOPE)
endfunction()

# sw_layers_beyond(OUT TARGET BASE): the layer libraries TARGET reaches that BASE does not, in
# the order of TARGET's closure: what a module of TARGET holds when a program of BASE loads it.
function(sw_layers_beyond out target base)
  _sw_layer_closure(_all ${target})
  _sw_layer_closure(_below ${base})
  list(REMOVE_ITEM _all ${_below})
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

function(sw_apply_whole_archive)
  get_property(_targets GLOBAL PROPERTY SW_WHOLE_ARCHIVE_TARGETS)
  foreach(_target ${_targets})
    get_target_property(_libs ${_target} LINK_LIBRARIES)
    if(NOT _libs)
      continue()
    endif()
    _sw_layer_closure(_layers ${_libs})
    if(NOT _layers)
      continue()
    endif()
    set(_options "LINKER:--whole-archive")
    foreach(_lib ${_layers})
      list(APPEND _options "$<TARGET_FILE:${_lib}>")
    endforeach()
    list(APPEND _options "LINKER:--no-whole-archive")
    target_link_options(${_target} PRIVATE ${_options})
  endforeach()
endfunction()

# The file name the linker would have recorded for the system's digest library, for the layers
# that load it when first needed rather than with every program (OpenSSL 3 names it by its major
# version, earlier ones by major and minor). OpenSSL must have been found.
function(sw_crypto_library_name out)
  string(REGEX MATCH "^[0-9]+" _major "${OPENSSL_VERSION}")
  if(_major GREATER_EQUAL 3)
    set(${out} "libcrypto.so.${_major}" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[0-9]+\\.[0-9]+" _major_minor "${OPENSSL_VERSION}")
    set(${out} "libcrypto.so.${_major_minor}" PARENT_SCOPE)
  endif()
endfunction()
