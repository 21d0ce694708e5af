# The desktop entry names the program it starts by the path the program has where the entry is
# put: the bundle's own at build time, the install prefix's when installed (written at install
# time, so that `cmake --install --prefix P` names P's program; DESTDIR only stages the files).
# The path is one argument of Exec, quoted as desktop entries quote: inside double quotes a
# backslash escapes ", `, $ and itself, the value's own escapes (\\, \n, \t, \r) come on top,
# and a percent sign is doubled, so that a space, a quote or a percent sign in the prefix stays
# part of the path.
#
# GLib looks for the program that Exec names before it expands the field codes, and so looks for
# a path with its percent signs still doubled, which names no file: a path holding one is handed
# to env, which GLib finds and which starts it. env takes a word holding "=" for a variable, so a
# path holding both cannot be named at all; its prefix is refused before anything is installed.

# The Exec line's command for the program in `result`, or in `error` why it has none.
function(sw_desktop_entry_command program result error)
  set(${result} "" PARENT_SCOPE)
  set(${error} "" PARENT_SCOPE)
  if(program MATCHES "%" AND program MATCHES "=")
    string(CONCAT text "no desktop entry can start '${program}': GLib looks for a program holding '%' before it "
                       "turns the entry's '%%' into '%', and env, which would start it, takes a word holding '=' "
                       "for a variable; install into a prefix without '%' or without '='")
    set(${error} "${text}" PARENT_SCOPE)
    return()
  endif()
  set(argument "${program}")
  string(REPLACE [[\]] [[\\\\]] argument "${argument}")
  string(REPLACE [["]] [[\\"]] argument "${argument}")
  string(REPLACE [[`]] [[\\`]] argument "${argument}")
  string(REPLACE [[$]] [[\\$]] argument "${argument}")
  string(REPLACE "%" "%%" argument "${argument}")
  string(REPLACE "\n" [[\n]] argument "${argument}")
  string(REPLACE "\t" [[\t]] argument "${argument}")
  string(REPLACE "\r" [[\r]] argument "${argument}")
  set(command "\"${argument}\"")
  if(program MATCHES "%")
    set(command "env ${command}")
  endif()
  set(${result} "${command}" PARENT_SCOPE)
endfunction()

function(sw_desktop_entry template output program)
  sw_desktop_entry_command("${program}" SHELFWRIGHT_EXEC error)
  if(error)
    message(FATAL_ERROR "${error}")
  endif()
  configure_file("${template}" "${output}" @ONLY)
endfunction()

# The prefix being installed into (CMAKE_INSTALL_PREFIX is then that prefix) and its bundle.
macro(sw_installed_prefix_and_bundle)
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  if(NOT IS_ABSOLUTE "${prefix}")
    set(prefix "$ENV{PWD}/${prefix}")
  endif()
  set(bundle "${prefix}/lib/shelfwright/Shelfwright.app/Rodarids")
endmacro()

# At install time, before anything is installed: a prefix whose program no entry can start is
# refused with the cause.
function(sw_check_desktop_entry_prefix)
  sw_installed_prefix_and_bundle()
  sw_desktop_entry_command("${bundle}/MacOS/Shelfwright" command error)
  if(error)
    message(FATAL_ERROR "Not installed: ${error}.")
  endif()
endfunction()

# At install time: the menu's entry and the installed bundle's copy, both naming the installed
# program. Each prefix gets its own work file, so that installs of one build tree into two
# prefixes do not share one.
function(sw_install_desktop_entries template work_dir)
  sw_installed_prefix_and_bundle()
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
