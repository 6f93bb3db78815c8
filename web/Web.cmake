# The page's build (Debian's emscripten): the libraries come from the folder scripts/web-deps
# built them into, found there the way the native build finds Debian's.
if(NOT TARNFELL_WEB_PREFIX OR NOT EXISTS "${TARNFELL_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "TARNFELL_WEB_PREFIX must name the folder scripts/web-deps printed "
                      "(scripts/build web sets it).")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TARNFELL_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${TARNFELL_WEB_PREFIX})
set(ZLIB_ROOT ${TARNFELL_WEB_PREFIX})
set(OPENSSL_ROOT_DIR ${TARNFELL_WEB_PREFIX})
set(ICU_ROOT ${TARNFELL_WEB_PREFIX})
# The built libraries' headers and the header-only ones (JSON, CLI11, GLM) stand where
# /usr/include stands natively.
include_directories(SYSTEM ${TARNFELL_WEB_PREFIX}/include)

# The page runs on one thread: no -pthread, so no shared memory for the browser to isolate.
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(CLI11::CLI11 INTERFACE IMPORTED)

# Ours, not emscripten's own stand-in config (which asks for its SDL port, not there offline).
set(SDL2_DIR ${TARNFELL_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "SDL2's CMake package" FORCE)
find_package(SDL2 CONFIG REQUIRED)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  target_link_libraries(SDL2::SDL2 INTERFACE SDL2::SDL2-static)
endif()

set(BULLET_INCLUDE_DIRS ${TARNFELL_WEB_PREFIX}/include/bullet)
set(BULLET_COLLISION_LIBRARY ${TARNFELL_WEB_PREFIX}/lib/libBulletCollision.a)
set(BULLET_MATH_LIBRARY ${TARNFELL_WEB_PREFIX}/lib/libLinearMath.a)

# Our code catches exceptions (JSON, the command line), which emscripten turns off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
