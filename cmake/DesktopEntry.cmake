# The desktop entry names the program it starts by the path the program has where the entry is
# put: the bundle's own at build time, the install prefix's when installed (written at install
# time, so that `cmake --install --prefix P` names P's program; DESTDIR only stages the files).
# The path is one argument of Exec, quoted as desktop entries quote: inside double quotes a
# backslash escapes ", `, $ and itself, the value's own escapes (\\, \n, \t, \r) come on top,
# and a percent sign is doubled, so that a space, a quote or a percent sign in the prefix stays
# part of the path.

function(sw_desktop_entry template output program)
  set(argument "${program}")
  string(REPLACE [[\]] [[\\\\]] argument "${argument}")
  string(REPLACE [["]] [[\\"]] argument "${argument}")
  string(REPLACE [[`]] [[\\`]] argument "${argument}")
  string(REPLACE [[$]] [[\\$]] argument "${argument}")
  string(REPLACE "%" "%%" argument "${argument}")
  string(REPLACE "\n" [[\n]] argument "${argument}")
  string(REPLACE "\t" [[\t]] argument "${argument}")
  string(REPLACE "\r" [[\r]] argument "${argument}")
  set(SHELFWRIGHT_EXEC "\"${argument}\"")
  configure_file("${template}" "${output}" @ONLY)
endfunction()

# At install time (CMAKE_INSTALL_PREFIX is then the prefix installed into): the menu's entry and
# the installed bundle's copy, both naming the installed program. Each prefix gets its own work
# file, so that installs of one build tree into two prefixes do not share one.
function(sw_install_desktop_entries template work_dir)
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  if(NOT IS_ABSOLUTE "${prefix}")
    set(prefix "$ENV{PWD}/${prefix}")
  endif()
  set(bundle "${prefix}/lib/shelfwright/Shelfwright.app/Rodarids")
  string(MD5 key "${prefix}")
  set(entry "${work_dir}/installed-entry-${key}/Shelfwright.desktop")
  sw_desktop_entry("${template}" "${entry}" "${bundle}/MacOS/Shelfwright")
  file(INSTALL DESTINATION "${prefix}/share/applications" TYPE FILE FILES "${entry}")
  file(INSTALL DESTINATION "${bundle}/Resources" TYPE FILE FILES "${entry}")
endfunction()

# As a script at build time: -DTEMPLATE= -DOUTPUT= -DPROGRAM=.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  sw_desktop_entry("${TEMPLATE}" "${OUTPUT}" "${PROGRAM}")
endif()
