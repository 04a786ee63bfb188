# Compiles SOURCE twice (syntax only): as it stands it must compile; with REFUSE defined it must
# fail, and the compiler's output must hold EXPECT (so it cannot fail for an unrelated reason).
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()

execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE} RESULT_VARIABLE twinResult OUTPUT_VARIABLE twinOut ERROR_VARIABLE twinOut)
if(NOT twinResult EQUAL 0)
  message(FATAL_ERROR "the compiling twin does not compile:\n${twinOut}")
endif()

execute_process(COMMAND ${COMPILER} ${flags} -DREFUSE ${SOURCE} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the faulty snippet compiled; it must be refused with: ${EXPECT}")
endif()
string(FIND "${out}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the faulty snippet was refused, but not with \"${EXPECT}\":\n${out}")
endif()
