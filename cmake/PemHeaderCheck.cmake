# PEM_CHECK_HEADERS: every header of the tree is compiled on its own, in a source
# of its own that includes nothing else (twice, so a missing include guard shows
# too). A header that uses a type it does not include then fails the build, even
# where the unity build's batches hide it: there an earlier source of the batch
# has often included what the header leaves out, while a plain build (the run
# command's, a packager's) compiles each source alone and stops.
#
# Each header is compiled with the include folders, definitions, options and
# libraries of the target whose folder holds it, at -O0 (only the parse counts),
# without unity batching and without moc. The checks are object libraries of the
# default build, so `cmake --build` fails on such a header; the compiler cache
# keeps their results from run to run.
option(PEM_CHECK_HEADERS "Compile every header on its own, so one that does not include what it uses fails the build" OFF)

# Every target defined in <dir> and the folders below it.
function(_pem_header_check_targets dir out)
  get_property(_found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    _pem_header_check_targets(${_sub} _more)
    list(APPEND _found ${_more})
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# The headers of the source tree that belong to <target>: those in the folders
# of its sources (an interface library: below its include folders).
function(_pem_headers_of target out)
  get_target_property(_type ${target} TYPE)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_folders)
  set(_headers)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(_inc IN LISTS _includes)
      if(NOT _inc MATCHES "\\$<" AND _inc MATCHES "^${PROJECT_SOURCE_DIR}/")
        file(GLOB_RECURSE _found ${_inc}/*.h)
        list(APPEND _headers ${_found})
      endif()
    endforeach()
  else()
    get_target_property(_sources ${target} SOURCES)
    foreach(_src IN LISTS _sources)
      if(_src MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH _src BASE_DIRECTORY ${_dir} NORMALIZE)
      cmake_path(GET _src PARENT_PATH _folder)
      list(APPEND _folders ${_folder})
      if(_src MATCHES "\\.h$")
        list(APPEND _headers ${_src})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _folders)
    foreach(_folder IN LISTS _folders)
      file(GLOB _found ${_folder}/*.h)
      list(APPEND _headers ${_found})
    endforeach()
  endif()
  list(FILTER _headers INCLUDE REGEX "^${PROJECT_SOURCE_DIR}/")
  list(FILTER _headers EXCLUDE REGEX "^${PROJECT_BINARY_DIR}/")
  list(REMOVE_DUPLICATES _headers)
  list(SORT _headers)
  set(${out} ${_headers} PARENT_SCOPE)
endfunction()

# pem_check_headers(): called once, after every target is defined.
function(pem_check_headers)
  if(NOT PEM_CHECK_HEADERS)
    return()
  endif()
  _pem_header_check_targets(${PROJECT_SOURCE_DIR} _targets)
  set(_claimed)
  set(_count 0)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE|INTERFACE_LIBRARY)$")
      continue()
    endif()
    _pem_headers_of(${_t} _headers)
    list(REMOVE_ITEM _headers ${_claimed} "")
    if(NOT _headers)
      continue()
    endif()
    list(APPEND _claimed ${_headers})
    set(_check_sources)
    foreach(_h IN LISTS _headers)
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_h})
      string(MAKE_C_IDENTIFIER "${_rel}" _id)
      set(_cpp ${PROJECT_BINARY_DIR}/header-check/${_id}.cpp)
      file(CONFIGURE OUTPUT ${_cpp} CONTENT "#include \"${_h}\"\n#include \"${_h}\"\n" @ONLY)
      list(APPEND _check_sources ${_cpp})
    endforeach()
    set(_check ${_t}_header_check)
    add_library(${_check} OBJECT ${_check_sources})
    set_target_properties(${_check} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_compile_options(${_check} PRIVATE -O0 -g0)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${_check} PRIVATE ${_t})
    else()
      # The target's build properties, with what its libraries add (the
      # properties are read through the target, so the libraries' imported
      # targets need not be visible here).
      target_include_directories(${_check} PRIVATE $<TARGET_PROPERTY:${_t},INCLUDE_DIRECTORIES>)
      target_compile_definitions(${_check} PRIVATE $<TARGET_PROPERTY:${_t},COMPILE_DEFINITIONS>)
      target_compile_options(${_check} PRIVATE $<TARGET_PROPERTY:${_t},COMPILE_OPTIONS>)
      # Headers the target's own build steps generate (moc, configured files).
      add_dependencies(${_check} ${_t})
    endif()
    list(LENGTH _headers _n)
    math(EXPR _count "${_count} + ${_n}")
  endforeach()
  message(STATUS "Header check: ${_count} headers, each compiled on its own")
endfunction()
