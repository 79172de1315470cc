# Started without --headless where there is no display, the game says so and plays the headless
# demo to its end with progress of its own, its log (with the frame summary that --stats asks
# for) in the player's data folder, and exits 0.
# A fresh store takes the system's language: the runs speak English whatever the machine's locale.
set(ENV{LANG} "C.UTF-8")
unset(ENV{LC_ALL})
file(REMOVE_RECURSE ${DATA_HOME})
file(MAKE_DIRECTORY ${DATA_HOME})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
    XDG_DATA_HOME=${DATA_HOME} ${RUNNER} --set promo.host= --stats
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game without a display ended with exit code ${rc}:\n${out}\n${err}")
endif()
foreach(line "No display available" "running the headless demo instead" "Level 1 is complete"
    "The end of the demo.")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the game without a display does not say \"${line}\":\n${out}")
  endif()
endforeach()
if(NOT EXISTS ${DATA_HOME}/candyshop/demo.log)
  message(FATAL_ERROR "the demo's log is not in ${DATA_HOME}/candyshop/demo.log")
endif()
file(READ ${DATA_HOME}/candyshop/demo.log log)
string(FIND "${log}" "Frame times: " at)
if(at EQUAL -1)
  message(FATAL_ERROR "--stats wrote no frame summary into the demo's log")
endif()
if(EXISTS ${DATA_HOME}/candyshop/prefs.sqlite)
  message(FATAL_ERROR "the demo wrote the player's own progress")
endif()
