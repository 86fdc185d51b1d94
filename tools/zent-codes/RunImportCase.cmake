# Runs the tool as RunToolCase.cmake does, on a copy of CONFIG (the argument @CFG@ names the
# copy), and fails unless the copy changed exactly when EXPECT_CHANGED is ON.
get_filename_component(work ${WORK} DIRECTORY)
file(MAKE_DIRECTORY ${work})
configure_file(${CONFIG} ${WORK} COPYONLY)
list(TRANSFORM ARGS REPLACE "^@CFG@$" "${WORK}")
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/RunToolCase.cmake)
file(SHA256 ${CONFIG} before)
file(SHA256 ${WORK} after)
if(EXPECT_CHANGED AND before STREQUAL after)
  message(FATAL_ERROR "the configuration file was not written")
elseif(NOT EXPECT_CHANGED AND NOT before STREQUAL after)
  message(FATAL_ERROR "the configuration file changed")
endif()
