# Compiles the help sources into a scratch folder and fails on any warning
# of the help compiler, or on a link to a page that is not in the project.
# -DQHELPGENERATOR=... -DSOURCE_DIR=<the help sources> -DWORK_DIR=<scratch>
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(compile input output)
  execute_process(
    COMMAND "${QHELPGENERATOR}" -c "${input}" -o "${output}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "qhelpgenerator failed on ${input} (${result})")
  endif()
  if("${out}${err}" MATCHES "[Ww]arning")
    message(FATAL_ERROR "qhelpgenerator warned on ${input}")
  endif()
  if(NOT EXISTS "${output}")
    message(FATAL_ERROR "qhelpgenerator made no ${output}")
  endif()
endfunction()

compile("${SOURCE_DIR}/Pulsidor.qhp" "${WORK_DIR}/Pulsidor.qch")
file(COPY "${SOURCE_DIR}/Pulsidor.qhcp" DESTINATION "${WORK_DIR}")
compile("${WORK_DIR}/Pulsidor.qhcp" "${WORK_DIR}/Pulsidor.qhc")
