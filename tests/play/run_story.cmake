# The headless demo tells a story on standard output (scenes reached, who says what, what the
# child does) and keeps the diagnostic log in its file, each line exactly as the game wrote it.
# A fresh store takes the system's language: the runs speak English whatever the machine's locale.
set(ENV{LANG} "C.UTF-8")
unset(ENV{LC_ALL})
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(
  COMMAND ${RUNNER} --headless --story --script ${SCRIPT} --data-dir ${DATA_DIR} --set promo.host=
  RESULT_VARIABLE rc OUTPUT_VARIABLE story ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the demo ended with exit code ${rc}:\n${err}")
endif()
foreach(line
    "== The main menu =="
    "== Level 1 =="
    "The child taps the big green Play button."
    "The girl: \"I want to eat this candy.\""
    "Customer 1: \"I need a donut for my 2 years old.\""
    "Customer 2: \"Wow Thats Tasty :)\""
    "Customer 5: \"I was in line from about an hour.\""
    "Level 1 is complete")
  string(FIND "${story}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the demo's story does not tell \"${line}\":\n${story}")
  endif()
endforeach()
file(READ ${DATA_DIR}/candyshop.log log)
foreach(raw "OnAdLoaded event received." "EMPTY" "Unlocking Level -----> 1")
  string(FIND "${story}" "${raw}" in_story)
  string(FIND "${log}" "${raw}" in_log)
  if(NOT in_story EQUAL -1 OR in_log EQUAL -1)
    message(FATAL_ERROR "the log line \"${raw}\" belongs in the log file only")
  endif()
endforeach()
