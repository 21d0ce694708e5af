# Shared build rules for every layer.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(SHELFWRIGHT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SHELFWRIGHT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# sw_layer(NAME folder DEPS ...): one static library from every .cpp in the folder.
function(sw_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX "/tests/")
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
endfunction()

# sw_layer_tests(NAME DEPS ...): one GoogleTest program from every .cpp in tests/.
function(sw_layer_tests name)
  if(NOT SHELFWRIGHT_TESTS)
    return()
  endif()
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${L_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SHELFWRIGHT_TEST=1")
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
