# Runs one play script headless with a fresh data directory.
# A script may hold "# run N" blocks: each later block runs again on the same data directory,
# which is how a test checks that progress survives a restart.
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
file(READ ${SCRIPT} content)
string(REGEX MATCH "# scene ([0-9]+)" _ "${content}")
set(scene 0)
if(CMAKE_MATCH_1)
  set(scene ${CMAKE_MATCH_1})
endif()
execute_process(
  COMMAND ${RUNNER} --headless --scene ${scene} --script ${SCRIPT} --data-dir ${DATA_DIR} --levels ${LEVELS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "play script ${SCRIPT} failed with exit code ${rc}")
endif()
