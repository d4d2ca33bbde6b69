# What the tests of every layer share, with nothing of the program: the
# wait for the events queued so far, the time limits of every wait, and the
# 15-digit reference of the number text. Included by this folder's
# CMakeLists.txt, and by the Windows build of the rules' tests.
add_library(pulsidor_test_basics STATIC
  ${CMAKE_CURRENT_LIST_DIR}/eventqueue.h
  ${CMAKE_CURRENT_LIST_DIR}/fifteendigits.h
  ${CMAKE_CURRENT_LIST_DIR}/timelimits.h
  ${CMAKE_CURRENT_LIST_DIR}/fifteendigits.cpp)
target_link_libraries(pulsidor_test_basics PUBLIC Qt6::Core Qt6::Test)
pulsidor_expose_folder(pulsidor_test_basics tests/support support)
