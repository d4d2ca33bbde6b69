# The latest entry of the Debian changelog names the project's version.
#
#   cmake -DVERSION=... -DCHANGELOG=.../debian/changelog -P check-changelog-version.cmake
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^pulsidor \\(([^)]+)\\) ")
  message(FATAL_ERROR "${CHANGELOG} does not begin with an entry of pulsidor: ${first}")
endif()
set(changelog_version "${CMAKE_MATCH_1}")
# A Debian revision (1.3-2) or a rebuild (1.3+b1) would still be version 1.3.
string(REGEX REPLACE "[-+~].*$" "" upstream "${changelog_version}")
if(NOT upstream STREQUAL VERSION)
  message(FATAL_ERROR
    "debian/changelog gives version ${changelog_version}, the project ${VERSION}")
endif()
message(STATUS "debian/changelog agrees: ${changelog_version}")
