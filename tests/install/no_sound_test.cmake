# Run by ctest: cmake -DQUILLO=<executable> -DWORK=<scratch dir> -P no_sound_test.cmake
# A machine with no sound card, made on any machine: OpenAL Soft may only use ALSA, and ALSA is
# given an empty configuration, so it knows no device at all. The terminal must show the game's
# one line, not the sound libraries' own errors.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home")
file(WRITE "${WORK}/empty-asound.conf" "")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=ALSOFT_LOGLEVEL "HOME=${WORK}/home"
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa "ALSA_CONFIG_PATH=${WORK}/empty-asound.conf"
    "${QUILLO}" --frames 3 --data-dir "${WORK}/data"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE "${WORK}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "quillo without a sound card failed (${rc}):\n${out}")
endif()
# Counted without its semicolon, which would split a CMake list.
string(REGEX MATCHALL "no sound device" said "${out}")
list(LENGTH said times)
if(NOT times EQUAL 1 OR NOT out MATCHES "no sound device; playing silently")
  message(FATAL_ERROR "expected \"no sound device; playing silently\" once:\n${out}")
endif()
if(out MATCHES "ALSA lib|AL lib")
  message(FATAL_ERROR "the sound libraries' own errors reached the terminal:\n${out}")
endif()
