# pem_sdk_library(<name> EXPORTS <list-file> LINK <static libs...>)
#
# Builds one SDK deliverable "<name>.so" from the static PIC subsystem
# libraries. The export list (one symbol per line, '#' comments) drives
# both a linker version script, so nothing else is visible, and a set of
# --undefined flags, so every listed symbol is pulled out of the archives.
function(pem_sdk_library name)
  cmake_parse_arguments(ARG "" "EXPORTS" "LINK" ${ARGN})
  file(STRINGS ${ARG_EXPORTS} _lines)
  set(_symbols)
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line)
      list(APPEND _symbols ${_line})
    endif()
  endforeach()

  set(_map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  set(_text "{\n")
  if(_symbols)
    string(APPEND _text "  global:\n")
  endif()
  foreach(_s IN LISTS _symbols)
    string(APPEND _text "    ${_s};\n")
  endforeach()
  string(APPEND _text "  local:\n    *;\n};\n")
  file(WRITE ${_map}.in "${_text}")
  configure_file(${_map}.in ${_map} COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_EXPORTS})

  add_library(${name} SHARED ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
    LINK_DEPENDS ${_map}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  set(_undef)
  foreach(_s IN LISTS _symbols)
    list(APPEND _undef "LINKER:--undefined=${_s}")
  endforeach()
  target_link_options(${name} PRIVATE
    "LINKER:--version-script=${_map}" "LINKER:-Bsymbolic" "LINKER:--no-undefined"
    ${_undef})
  # The code that runs from a program's start to its rest side by side, as in the
  # programs (Develop/CMakeLists.txt).
  if(_pem_ld STREQUAL "lld")
    target_link_options(${name} PRIVATE
      "LINKER:--symbol-ordering-file=${CMAKE_SOURCE_DIR}/sdk/start-order.txt" "LINKER:--no-warn-symbol-ordering")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/sdk/start-order.txt)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINK} Threads::Threads ${CMAKE_DL_LIBS})
  # The list travels with the library so tests can check it.
  set_target_properties(${name} PROPERTIES PEM_EXPORT_LIST ${ARG_EXPORTS})
endfunction()

# Common settings for the static SDK subsystem libraries.
function(pem_sdk_component name)
  add_library(${name} STATIC ${ARGN})
  # Each function in a section of its own, for the libraries' start order.
  target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden -ffunction-sections)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/sdk ${CMAKE_SOURCE_DIR}/sdk/api/include)
  target_link_libraries(${name} PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
endfunction()
