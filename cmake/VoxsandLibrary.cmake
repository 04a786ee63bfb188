# voxsand_library(NAME DIR <src-relative dir> [DEPS ...] [PRIVATE_DEPS ...])
#
# One static library per source folder. Each library sees only its own headers and those of the
# libraries it links: its include root is a private tree under the build directory that holds a
# single symbolic link, <root>/<dir> -> src/<dir>. So `#include "engine/core/Scene.h"` resolves
# only for targets that link engine_core, and a wrong-way include (engine including game, or the
# simulation including SDL, GL or ImGui) fails to compile.
function(voxsand_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${ARG_DIR}/*.cpp")
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  get_filename_component(parent "${root}/${ARG_DIR}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${root}/${ARG_DIR}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${ARG_DIR}" "${root}/${ARG_DIR}" SYMBOLIC)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${root}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
