# Runs BIN with ARGS and fails unless it exits with EXPECT and prints its usage to stderr.
execute_process(COMMAND ${BIN} ${ARGS} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL EXPECT)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECT}; stderr: ${err}")
endif()
if(NOT err MATCHES "usage: swarm-arena")
  message(FATAL_ERROR "no usage on stderr: ${err}")
endif()
