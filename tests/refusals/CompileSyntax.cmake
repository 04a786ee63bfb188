# compile_syntax(SOURCE RESULT OUTPUT [DEFINES...]): the compiler's syntax check of one source with
# the INCLUDES roots (C++20), its exit code in RESULT and what it printed in OUTPUT.
function(compile_syntax source resultVar outputVar)
  set(flags -std=c++20 -fsyntax-only)
  foreach(dir IN LISTS INCLUDES)
    list(APPEND flags -I${dir})
  endforeach()
  foreach(define IN LISTS ARGN)
    list(APPEND flags -D${define})
  endforeach()
  execute_process(COMMAND ${COMPILER} ${flags} ${source} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${resultVar} ${result} PARENT_SCOPE)
  set(${outputVar} "${out}" PARENT_SCOPE)
endfunction()
