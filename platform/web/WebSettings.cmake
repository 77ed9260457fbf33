# Settings of the web build (emcmake cmake ... -DCMAKE_PREFIX_PATH=<tools/web-deps prefix>):
# the same libraries as the desktop's, built for the web from Debian's sources by tools/web-deps.
if(NOT CMAKE_PREFIX_PATH)
  message(FATAL_ERROR "the web build needs -DCMAKE_PREFIX_PATH=$(tools/web-deps --print-prefix)")
endif()
# Emscripten's toolchain finds packages only under its roots; the prefix comes first, before
# the sysroot's own SDL2 package (which would fetch a port).
list(PREPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

set(SWARM_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(SWARM_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# Where the page's packed files appear in its virtual file system.
set(SWARM_ASSETS_DIR "/assets" CACHE PATH "Folder that holds Resources/" FORCE)

# Exceptions are off in Emscripten unless asked for, at compile and at link time. WebAssembly's
# own exception handling, not Emscripten's JavaScript one, which sends every call that may throw
# through JavaScript.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
# A routine awaiting another hands over by a tail call (symmetric transfer); WebAssembly has
# them as a feature of its own (every current browser engine).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
add_link_options(-fwasm-exceptions)

# SDL2_image's package asks for libpng and libjpeg targets even when stb_image decodes; ours
# links neither.
foreach(unused PNG::PNG JPEG::JPEG)
  if(NOT TARGET ${unused})
    add_library(${unused} INTERFACE IMPORTED)
  endif()
endforeach()

# The add-on libraries are built static, and their packages (2.6) then name their targets only
# "<name>-static"; the desktop's names lead there.
find_package(SDL2 REQUIRED)
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()
# CMake's FreeType module drops the zlib that this FreeType was built with.
find_package(ZLIB REQUIRED)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
