# Runs one play script headless with a fresh data directory.
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
file(READ ${SCRIPT} content)
# Header comments choose how the script runs:
#   # scene N      the build index to start in (default 0)
#   # levels DIR   a scene folder next to the script instead of the game's levels/
#   # exit N       the exit code the run must end with (default 0)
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
execute_process(
  COMMAND ${RUNNER} --headless --scene ${scene} --script ${SCRIPT} --data-dir ${DATA_DIR} --levels ${levels}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL expected)
  message(FATAL_ERROR "play script ${SCRIPT} ended with exit code ${rc}, expected ${expected}")
endif()
