# cmake -DTOOL=... -DCASE=x.case -DWORKDIR=... -P run_case.cmake
#
# A case is a transcript: each line "> COMMAND" is a line of the script (a
# lone ">" an empty one), and the lines under it up to the next "> " line
# are the output that command must give. The script runs through the tool
# with --regional hu; its standard output must equal the case's output lines
# byte for byte, and its exit status NAME.status when that file exists (0
# otherwise). It runs in WORKDIR, emptied first.
get_filename_component(dir ${CASE} DIRECTORY)
get_filename_component(name ${CASE} NAME_WE)

# Lines as a CMake list: semicolons and brackets would split or join
# elements, so they stand in for themselves under placeholders meanwhile.
file(READ ${CASE} text)
string(REPLACE ";" "<vkt-semicolon>" text "${text}")
string(REPLACE "[" "<vkt-open>" text "${text}")
string(REPLACE "]" "<vkt-close>" text "${text}")
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(script "")
set(expected "")
foreach(line IN LISTS lines)
  if(line STREQUAL ">")
    string(APPEND script "\n")
  elseif(line MATCHES "^> ")
    string(SUBSTRING "${line}" 2 -1 command)
    string(APPEND script "${command}\n")
  else()
    string(APPEND expected "${line}\n")
  endif()
endforeach()
foreach(var script expected)
  string(REPLACE "<vkt-semicolon>" ";" ${var} "${${var}}")
  string(REPLACE "<vkt-open>" "[" ${var} "${${var}}")
  string(REPLACE "<vkt-close>" "]" ${var} "${${var}}")
endforeach()

# The working folder is the case's own and starts empty: a file the script
# names without a folder is written there and nowhere else.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
file(WRITE ${WORKDIR}/${name}.script "${script}")
execute_process(COMMAND ${TOOL} --regional hu ${WORKDIR}/${name}.script
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE out
  RESULT_VARIABLE status)
set(expected_status 0)
if(EXISTS ${dir}/${name}.status)
  file(READ ${dir}/${name}.status expected_status)
  string(STRIP "${expected_status}" expected_status)
endif()
if(NOT out STREQUAL expected)
  file(WRITE ${WORKDIR}/${name}.actual "${out}")
  message(FATAL_ERROR "output differs from the transcript ${name}.case; actual output in ${WORKDIR}/${name}.actual:\n${out}")
endif()
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_status}")
endif()
