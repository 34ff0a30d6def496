# Runs PROGRAM with ARGUMENTS (separated by |) and passes only when it exits
# with the soak's failing code and its output matches EXPECT: the soak's own tests
# must see both.
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND "${PROGRAM}" ${arguments} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
# 1 is the soak's verdict; anything else (0, a crash, a usage error) is not.
if(NOT code STREQUAL "1")
  message(FATAL_ERROR "expected the soak's failing exit code 1, the run ended with: ${code}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "expected the output to contain '${EXPECT}'")
endif()
