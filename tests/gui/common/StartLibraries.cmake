# Fails when a program binds the phone-number library (or the protocol-buffer and
# Abseil libraries it brings) at its start: matching opens them through its module.
# The module itself is the control: it must list them, so the pattern still finds
# what it looks for. Arguments: -DOBJDUMP=<objdump> -DMODULE=<module> -DPROGRAMS=<a;b>.
set(_pattern "NEEDED +lib(phonenumber|protobuf|absl_)")
execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0 OR NOT _out MATCHES "${_pattern}")
  message(FATAL_ERROR "${MODULE} lists no phone-number library: the check would see nothing")
endif()
foreach(_program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${_program} OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cannot read ${_program}")
  endif()
  if(_out MATCHES "${_pattern}")
    message(FATAL_ERROR "${_program} loads ${CMAKE_MATCH_0} at its start")
  endif()
endforeach()
