# The browser build (Emscripten, WebAssembly and WebGL 2), included by CMakeLists.txt under
# emcmake: the same engine and game sources, linked against SDL2, Bullet and SQLite built with
# emcc by scripts/web (QUILLO_WEB_SDL2, QUILLO_WEB_BULLET, QUILLO_WEB_SQLITE name their prefixes),
# Emscripten's own OpenAL over Web Audio, and header-only spdlog and fmt. No threads: they would
# need cross-origin isolation headers from whoever serves the page. No libcurl: the services fetch
# through the browser. The tests and benchmarks stay native.

foreach(dep SDL2 BULLET SQLITE)
  if(NOT QUILLO_WEB_${dep} OR NOT EXISTS "${QUILLO_WEB_${dep}}/lib")
    message(FATAL_ERROR "QUILLO_WEB_${dep} must name a prefix built by scripts/web (got '${QUILLO_WEB_${dep}}')")
  endif()
endforeach()

# The header-only libraries are Debian's, in /usr/include, but that folder cannot be searched
# whole: its C library headers are glibc's, not Emscripten's. A folder of links to just them.
set(QUILLO_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
foreach(h glm nlohmann spdlog fmt stb)
  if(NOT EXISTS /usr/include/${h})
    message(FATAL_ERROR "/usr/include/${h} is missing: scripts/setup installs it")
  endif()
  file(MAKE_DIRECTORY ${QUILLO_WEB_HEADERS})
  file(CREATE_LINK /usr/include/${h} ${QUILLO_WEB_HEADERS}/${h} SYMBOLIC)
endforeach()

add_library(quillo_web_deps INTERFACE)
# cmake/web/include: what Emscripten's own headers lack (<coroutine>, AL/alext.h).
target_include_directories(quillo_web_deps SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web/include
  ${QUILLO_WEB_SDL2}/include/SDL2 ${QUILLO_WEB_SDL2}/include ${QUILLO_WEB_BULLET}/include/bullet
  ${QUILLO_WEB_SQLITE}/include ${QUILLO_WEB_HEADERS} ${QUILLO_WEB_HEADERS}/stb)
target_compile_definitions(quillo_web_deps INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
target_link_libraries(quillo_web_deps INTERFACE
  ${QUILLO_WEB_SDL2}/lib/libSDL2.a
  ${QUILLO_WEB_BULLET}/lib/libBulletDynamics.a ${QUILLO_WEB_BULLET}/lib/libBulletCollision.a
  ${QUILLO_WEB_BULLET}/lib/libLinearMath.a
  ${QUILLO_WEB_SQLITE}/lib/libsqlite3.a)

# -O2 as for the libraries; asserts off as in the desktop build.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_link_options(-O2)

# The code catches exceptions (bad JSON, bad files are logged and the game goes on), which
# Emscripten turns off unless asked. The routines hand over from one coroutine to the next with
# a tail call (symmetric transfer), which clang 14 emits for WebAssembly only as the tail-call
# feature. Clang warns of GCC-only warning names in pragmas, and of the coroutine library's
# std::experimental home (cmake/web/include/coroutine).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
add_link_options(-fexceptions -mtail-call)

# Sources that are for one side only are wrapped whole in `#ifdef __EMSCRIPTEN__` or its
# opposite, so both builds take the same list.
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp engine/*.c)
add_library(quillo_engine STATIC ${ENGINE_SOURCES})
target_include_directories(quillo_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(quillo_engine PUBLIC GLM_FORCE_XYZW_ONLY QUILLO_VERSION="${PROJECT_VERSION}")
target_link_libraries(quillo_engine PUBLIC quillo_web_deps)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(quillo_game STATIC ${GAME_SOURCES})
target_link_libraries(quillo_game PUBLIC quillo_engine)

# JavaScript that runs before main() (the saved progress's folder mounted from IndexedDB).
file(GLOB QUILLO_WEB_PRE_JS CONFIGURE_DEPENDS engine/*/*_pre.js)
set(QUILLO_WEB_PRE_JS_FLAGS "")
foreach(js ${QUILLO_WEB_PRE_JS})
  list(APPEND QUILLO_WEB_PRE_JS_FLAGS "SHELL:--pre-js ${js}")
endforeach()

# The text faces the game reads from the system's fonts, packed at the same paths.
set(QUILLO_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(QUILLO_WEB_FONT_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# quillo.html, quillo.js, quillo.wasm and quillo.data (assets/ packed, mounted at /assets where
# the game looks for them relative to the working folder, and the fonts).
add_executable(quillo app/main.cpp)
target_link_libraries(quillo PRIVATE quillo_game)
set_target_properties(quillo PROPERTIES SUFFIX ".html")
set(QUILLO_WEB_SHELL ${CMAKE_SOURCE_DIR}/web/shell.html)
target_link_options(quillo PRIVATE
  -sUSE_SDL=0 -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -sFETCH=1
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sMINIFY_HTML=0
  -lopenal -lidbfs.js
  --shell-file ${QUILLO_WEB_SHELL} ${QUILLO_WEB_PRE_JS_FLAGS}
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${QUILLO_WEB_FONT}@${QUILLO_WEB_FONT}"
  "SHELL:--preload-file ${QUILLO_WEB_FONT_BOLD}@${QUILLO_WEB_FONT_BOLD}")
set_property(TARGET quillo APPEND PROPERTY LINK_DEPENDS ${QUILLO_WEB_SHELL} ${QUILLO_WEB_PRE_JS})
file(GLOB_RECURSE QUILLO_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET quillo APPEND PROPERTY LINK_DEPENDS ${QUILLO_WEB_ASSETS} ${QUILLO_WEB_FONT} ${QUILLO_WEB_FONT_BOLD})
