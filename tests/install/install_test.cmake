# Run by ctest: cmake -DBUILD=<build dir> -DAPP_ID=<id> -P install_test.cmake
# The game installed into a fresh prefix must start from there, far from the source tree, and
# find its own settings; the desktop entry and the metainfo must pass their validators.
cmake_policy(VERSION 3.25)
string(RANDOM LENGTH 8 tag)
set(root "${BUILD}/install-test-${tag}")
set(prefix "${root}/prefix")
file(REMOVE_RECURSE "${root}")
file(MAKE_DIRECTORY "${root}/home")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

foreach(f bin/quillo share/quillo/settings.json share/applications/${APP_ID}.desktop
    share/icons/hicolor/256x256/apps/${APP_ID}.png share/metainfo/${APP_ID}.metainfo.xml)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Started from an empty folder, with no QUILLO_ASSETS and a HOME of its own: only the installed
# layout can lead it to its settings.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=QUILLO_ASSETS --unset=XDG_DATA_HOME
    --unset=XDG_STATE_HOME "HOME=${root}/home" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
    "${prefix}/bin/quillo" --headless --frames 30
  WORKING_DIRECTORY "${root}/home"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}):\n${out}")
endif()
if(NOT out MATCHES "settings from ${prefix}/share/quillo/settings.json")
  message(FATAL_ERROR "the installed game did not read its installed settings:\n${out}")
endif()
if(out MATCHES "no such file")
  message(FATAL_ERROR "the installed game missed a file:\n${out}")
endif()
if(NOT EXISTS "${root}/home/.local/share/quillo/progress.db")
  message(FATAL_ERROR "the installed game kept no progress under its HOME:\n${out}")
endif()

foreach(check "desktop-file-validate;${prefix}/share/applications/${APP_ID}.desktop"
    "appstreamcli;validate;--no-net;${prefix}/share/metainfo/${APP_ID}.metainfo.xml")
  execute_process(COMMAND ${check} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${check} failed (${rc}):\n${out}")
  endif()
endforeach()

file(REMOVE_RECURSE "${root}")
message(STATUS "installed game ran from ${prefix}; desktop entry and metainfo valid")
