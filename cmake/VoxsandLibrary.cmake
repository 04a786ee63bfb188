# voxsand_library(NAME DIR <src-relative dir> [DEPS ...] [PRIVATE_DEPS ...])
#
# One static library per source folder. Each library sees only its own headers and those of the
# libraries it links: its include root is a private tree under the build directory holding
# <root>/<dir>/<header> -> src/<dir>/<header>, one symbolic link per header of that folder alone
# (not of its subfolders). So `#include "engine/core/Scene.h"` resolves only for targets that link
# engine_core, and a wrong-way include (engine including game, or the simulation including SDL, GL
# or ImGui, or engine/platform/sdl from engine_platform's users) fails to compile.
function(voxsand_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  set(source_dir "${CMAKE_SOURCE_DIR}/src/${ARG_DIR}")
  file(GLOB sources CONFIGURE_DEPENDS "${source_dir}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${source_dir}/*.h")
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  set(link_dir "${root}/${ARG_DIR}")
  if(IS_SYMLINK "${link_dir}")
    file(REMOVE "${link_dir}")  # trees configured before per-header links
  endif()
  file(MAKE_DIRECTORY "${link_dir}")
  # A header removed or renamed since the last configure leaves no link behind, so its old name
  # fails to resolve instead of reaching a file that is gone.
  file(GLOB links "${link_dir}/*.h")
  foreach(link IN LISTS links)
    get_filename_component(link_name "${link}" NAME)
    if(NOT EXISTS "${source_dir}/${link_name}")
      file(REMOVE "${link}")
    endif()
  endforeach()
  foreach(header IN LISTS headers)
    get_filename_component(header_name "${header}" NAME)
    if(NOT EXISTS "${link_dir}/${header_name}")
      file(CREATE_LINK "${header}" "${link_dir}/${header_name}" SYMBOLIC)
    endif()
  endforeach()
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC "${root}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
