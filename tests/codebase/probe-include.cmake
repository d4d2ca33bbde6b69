# Builds one layer probe, a source that includes one header, and checks the
# outcome: -DEXPECT=pass, the build succeeds; -DEXPECT=fail, it fails
# because the probe's own include of that header is not found, as GCC,
# Clang and MSVC each say it, and for no other reason; -DEXPECT=fail_inside,
# the header is found but one of its own includes is not, since the layer
# does not get it (a widget-free library includes a header of widgets).
#
#   cmake -DBUILD_DIR=... -DTARGET=... -DHEADER=... -DEXPECT=pass|fail|fail_inside -P probe-include.cmake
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
  # The probe's source is named after its target (without "probe_").
  string(REGEX REPLACE "^probe_" "" source "${TARGET}")
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" header "${HEADER}")
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" source "${source}")
  # GCC:   probe.cpp:1:10: fatal error: a/b.h: No such file or directory
  # Clang: probe.cpp:1:10: fatal error: 'a/b.h' file not found
  # MSVC:  probe.cpp(1): fatal error C1083: Cannot open include file: 'a/b.h': No such file or directory
  if(EXPECT STREQUAL "fail_inside")
    set(not_found "${header}[:(][^\n]*(: No such file or directory| file not found)")
  else()
    set(not_found "${source}\\.cpp[:(][^\n]*'?${header}'?(: No such file or directory| file not found)")
  endif()
  if(NOT output MATCHES "${not_found}")
    message(FATAL_ERROR "${TARGET} failed for another reason than ${HEADER} not found:\n${output}")
  endif()
endif()
message(STATUS "${TARGET}: ${EXPECT}s as it should")
