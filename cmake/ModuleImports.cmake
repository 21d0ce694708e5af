# Writes the dynamic list of the symbols a module shares with the program that loads it: every
# name in the module's dynamic symbol table, those it takes from the program and those it
# defines too (inline functions' statics, template members, type information), so that both
# bind to the program's one copy. The program exports only these names instead of all of its
# own, which keeps its dynamic symbol table, and every start's symbol lookups, small.
#   cmake -DNM=<nm> -DMODULE=<module> -DOUTPUT=<list> -P ModuleImports.cmake
execute_process(COMMAND ${NM} -D -P ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read the dynamic symbols of ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ @]+" name "${line}")
  if(name)
    list(APPEND names "${name}")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(LENGTH names count)
if(count EQUAL 0)
  message(FATAL_ERROR "${MODULE} has no dynamic symbols")
endif()
list(JOIN names ";\n  " body)
file(WRITE ${OUTPUT} "{\n  ${body};\n};\n")
