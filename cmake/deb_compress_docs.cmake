# Run by cpack on the staged package tree: gzips the man page and the
# README (gzip -9n: no name or time stamp, so the package is reproducible).
foreach(f ${CPACK_ZIVIZUZ_COMPRESSED})
  set(f ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${f})
  execute_process(COMMAND gzip -9nf ${f} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${f} failed: ${rc}")
  endif()
endforeach()
