# Compiles SOURCE twice (syntax only): as it stands it must compile; with REFUSE defined it must
# fail, and the compiler's output must hold EXPECT (so it cannot fail for an unrelated reason).
include(${CMAKE_CURRENT_LIST_DIR}/CompileSyntax.cmake)

compile_syntax(${SOURCE} twinResult twinOut)
if(NOT twinResult EQUAL 0)
  message(FATAL_ERROR "the compiling twin does not compile:\n${twinOut}")
endif()

compile_syntax(${SOURCE} result out REFUSE)
if(result EQUAL 0)
  message(FATAL_ERROR "the faulty snippet compiled; it must be refused with: ${EXPECT}")
endif()
string(FIND "${out}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the faulty snippet was refused, but not with \"${EXPECT}\":\n${out}")
endif()
