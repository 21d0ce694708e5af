# Lays out the application bundle in the build tree as the program expects to find it:
# the bundle's contents folder is "Rodarids" directly under Shelfwright.app, the programs
# lie in Rodarids/MacOS, and Resources, Skins and the other bundle folders inside Rodarids.
set(SW_BUNDLE_DIR ${CMAKE_BINARY_DIR}/Shelfwright.app)
set(SW_BUNDLE_CONTENTS ${SW_BUNDLE_DIR}/Rodarids)
foreach(_folder MacOS Resources Skins Frameworks PlugIns Library/LaunchServices)
  file(MAKE_DIRECTORY ${SW_BUNDLE_CONTENTS}/${_folder})
endforeach()

# sw_bundle_program(target [FOLDER sub-folder of Rodarids]): the program is built into the bundle.
function(sw_bundle_program target)
  cmake_parse_arguments(B "" "FOLDER" "" ${ARGN})
  if(NOT B_FOLDER)
    set(B_FOLDER MacOS)
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SW_BUNDLE_CONTENTS}/${B_FOLDER})
endfunction()
