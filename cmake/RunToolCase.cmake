# Runs TOOL with ARGS (standard input from INPUT when given) and fails unless the exit status is
# EXPECT_RC and the standard output and standard error match the regular expressions EXPECT_OUT
# and EXPECT_ERR.
if(DEFINED INPUT AND NOT INPUT STREQUAL "")
  execute_process(COMMAND ${TOOL} ${ARGS} INPUT_FILE ${INPUT}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT rc STREQUAL EXPECT_RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT_RC}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT out MATCHES "${EXPECT_OUT}")
  message(FATAL_ERROR "stdout does not match '${EXPECT_OUT}':\n${out}")
endif()
if(NOT err MATCHES "${EXPECT_ERR}")
  message(FATAL_ERROR "stderr does not match '${EXPECT_ERR}':\n${err}")
endif()
