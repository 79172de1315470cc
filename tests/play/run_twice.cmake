# Runs one play script twice with fresh data directories and checks that both runs print the
# same output, line for line: headless runs are reproducible.
# A fresh store takes the system's language: the runs speak English whatever the machine's locale.
set(ENV{LANG} "C.UTF-8")
unset(ENV{LC_ALL})
foreach(run 1 2)
  file(REMOVE_RECURSE ${DATA_DIR}-${run})
  file(MAKE_DIRECTORY ${DATA_DIR}-${run})
  execute_process(
    COMMAND ${RUNNER} --headless --script ${SCRIPT} --data-dir ${DATA_DIR}-${run} --levels ${LEVELS}
    OUTPUT_VARIABLE out${run} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} of ${SCRIPT} ended with exit code ${rc}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs of ${SCRIPT} printed different output:\n--- first\n${out1}\n--- second\n${out2}")
endif()
