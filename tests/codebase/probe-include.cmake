# Builds one layer probe, a source that includes one header, and checks the
# outcome: -DEXPECT=pass, the build succeeds; -DEXPECT=fail, it fails
# because the header is not found.
#
#   cmake -DBUILD_DIR=... -DTARGET=... -DHEADER=... -DEXPECT=pass|fail -P probe-include.cmake
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(EXPECT STREQUAL "pass")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TARGET} should build:\n${output}")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "${TARGET} built, yet its layer may not include ${HEADER}")
  endif()
  string(FIND "${output}" "No such file or directory" missing)
  if(missing EQUAL -1)
    message(FATAL_ERROR "${TARGET} failed for another reason than a header not found:\n${output}")
  endif()
endif()
message(STATUS "${TARGET}: ${EXPECT}s as it should")
