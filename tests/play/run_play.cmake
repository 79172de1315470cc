# Runs one play script headless with a fresh data directory.
# A fresh store takes the system's language: the runs speak English whatever the machine's locale.
set(ENV{LANG} "C.UTF-8")
unset(ENV{LC_ALL})
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
file(READ ${SCRIPT} content)
# Header comments choose how the script runs:
#   # scene N      the build index to start in (default 0)
#   # levels DIR   a scene folder next to the script instead of the game's levels/
#   # exit N       the exit code the run must end with (default 0)
#   # fails TEXT   the run's report on standard error must hold TEXT (with "# exit 1": the
#                  expectation that failed, so that a run failing for another reason is caught)
#   # set KEY=VALUE  a setting for the run (--set), one line each
#   # damaged-store  the data directory starts with a file in the store's place that is not a
#                  store; after the run it must have been set aside, unchanged, beside a new one
#   # audio-out    the run records its mix (into the data directory), so that sounds and speech
#                  play and scripts can see them playing
get_filename_component(script_dir ${SCRIPT} DIRECTORY)
set(scene 0)
if(content MATCHES "# scene ([0-9]+)")
  set(scene ${CMAKE_MATCH_1})
endif()
set(levels ${LEVELS})
if(content MATCHES "# levels ([A-Za-z0-9_/.-]+)")
  set(levels ${script_dir}/${CMAKE_MATCH_1})
endif()
set(expected 0)
if(content MATCHES "# exit ([0-9]+)")
  set(expected ${CMAKE_MATCH_1})
endif()
set(fails "")
if(content MATCHES "# fails ([^\n]+)")
  set(fails "${CMAKE_MATCH_1}")
endif()
# No promotion server: whatever may listen on the machine's port 8080 stays out of the runs (a
# script that wants one names it with "# set promo.host=...").
set(sets --set "promo.host=")
string(REGEX MATCHALL "# set [A-Za-z0-9_.]+=[^\n]*" set_lines "${content}")
foreach(line ${set_lines})
  string(SUBSTRING "${line}" 6 -1 value)
  list(APPEND sets --set "${value}")
endforeach()
set(damaged_bytes "levelToLoad=3\nthis file is not a store\n")
if(content MATCHES "# damaged-store")
  file(WRITE ${DATA_DIR}/prefs.sqlite "${damaged_bytes}")
endif()
set(audio "")
if(content MATCHES "# audio-out")
  set(audio --audio-out ${DATA_DIR}/mix.wav)
endif()
execute_process(
  COMMAND ${RUNNER} --headless --scene ${scene} --script ${SCRIPT} --data-dir ${DATA_DIR} --levels ${levels} ${sets}
          ${audio}
  RESULT_VARIABLE rc ERROR_VARIABLE err ECHO_ERROR_VARIABLE)
if(NOT rc EQUAL expected)
  message(FATAL_ERROR "play script ${SCRIPT} ended with exit code ${rc}, expected ${expected}")
endif()
if(fails)
  string(FIND "${err}" "${fails}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "play script ${SCRIPT} did not report \"${fails}\"; it reported:\n${err}")
  endif()
endif()
if(content MATCHES "# damaged-store")
  if(NOT EXISTS ${DATA_DIR}/prefs.sqlite.damaged)
    message(FATAL_ERROR "the damaged store was not set aside as ${DATA_DIR}/prefs.sqlite.damaged")
  endif()
  file(READ ${DATA_DIR}/prefs.sqlite.damaged aside)
  if(NOT aside STREQUAL damaged_bytes)
    message(FATAL_ERROR "the damaged store set aside does not hold what it held:\n${aside}")
  endif()
endif()
