# Every dependency comes from a Debian package (scripts/install-deps.sh). Third-party headers are
# SYSTEM includes so that their warnings never fail a -Werror build.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
find_package(pugixml REQUIRED)
# The server's metrics: the registry and the exposer that serves them over HTTP.
find_package(prometheus-cpp REQUIRED COMPONENTS core pull)

pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)

# Graphics: only platform/sdl, render and gui may link these.
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

add_library(dep_imgui INTERFACE)
target_include_directories(dep_imgui SYSTEM INTERFACE /usr/include/imgui /usr/include/imgui/backends /usr/include/stb)
target_link_libraries(dep_imgui INTERFACE imgui stb SDL2::SDL2 PkgConfig::EPOXY ${CMAKE_DL_LIBS})

# The stb headers alone, for a unit that compiles an stb implementation into itself.
add_library(dep_stb_headers INTERFACE)
target_include_directories(dep_stb_headers SYSTEM INTERFACE /usr/include/stb)
add_library(dep_stb INTERFACE)
target_link_libraries(dep_stb INTERFACE dep_stb_headers)
# libstb holds the implementations of the stb libraries (image, image_write, perlin).
target_link_libraries(dep_stb INTERFACE stb)

if(VOXSAND_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VOXSAND_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The Android bridge's JNI code is built and tested against a real JVM on the desktop: the JDK
# gives jni.h, libjvm and javac (for the project's Java classes).
find_package(JNI COMPONENTS JVM)
find_package(Java COMPONENTS Development)
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE)
  message(FATAL_ERROR "The JDK was not found (jni.h, libjvm.so, javac): install the Debian package "
    "default-jdk-headless (scripts/install-deps.sh does).")
endif()
add_library(dep_jni INTERFACE)
target_include_directories(dep_jni SYSTEM INTERFACE ${JNI_INCLUDE_DIRS})
target_link_libraries(dep_jni INTERFACE ${JAVA_JVM_LIBRARY})
