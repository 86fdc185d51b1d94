# zent_tool_boundary_cases(PREFIX TOOL RC ARG...): runs TOOL once for each configuration file
# at a boundary (tools/common/fixtures, /dev/null, a folder), with ARG... where the argument
# @FILE@ stands for the file. Each run must end with exit status RC and name its reason on
# standard error; none may abort.
set(ZENT_BOUNDARY_FIXTURES ${CMAKE_CURRENT_LIST_DIR}/../tools/common/fixtures)

function(zent_tool_boundary_cases prefix tool rc)
  set(reasons
    "limit-ends-in-end.cfg" "limit-ends-in-end.cfg: Overflow"
    "lf-too-long-once-crlf.cfg" "is too long once its line ends are CR LF \\(3[0-9]+ characters"
    "one-past-the-limit.cfg" "is too long \\(32768 characters, more than 32767"
    "empty.cfg" "cannot load .*empty.cfg: the file is empty"
    "no-general.cfg" "cannot load .*no-general.cfg: not a configuration: it has no \\[General\\]"
    "binary.cfg" "cannot load .*binary.cfg: .*is not a text file")
  list(LENGTH reasons count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET reasons ${i} file)
    list(GET reasons ${j} reason)
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" name "${file}")
    zent_tool_boundary_case(${prefix}.boundary_${name} ${tool} ${rc} "${reason}"
                            ${ZENT_BOUNDARY_FIXTURES}/${file} ${ARGN})
  endforeach()
  zent_tool_boundary_case(${prefix}.boundary_dev_null ${tool} ${rc}
                          "cannot load /dev/null: the file is empty" /dev/null ${ARGN})
  zent_tool_boundary_case(${prefix}.boundary_folder ${tool} ${rc}
                          "cannot load .*fixtures: .*fixtures is a folder, not a file"
                          ${ZENT_BOUNDARY_FIXTURES} ${ARGN})
endfunction()

function(zent_tool_boundary_case name tool rc reason file)
  set(args ${ARGN})
  list(TRANSFORM args REPLACE "^@FILE@$" "${file}")
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${tool}> "-DARGS=${args}"
                   -DEXPECT_RC=${rc} "-DEXPECT_OUT=^$" "-DEXPECT_ERR=${reason}"
                   -P ${PROJECT_SOURCE_DIR}/cmake/RunToolCase.cmake)
endfunction()
