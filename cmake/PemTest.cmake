# pem_add_test(<name> SOURCES <files...> LIBS <libs...> LABELS <labels...>
#              [ENV <VAR=value...>])
# One GoogleTest executable; each test case is a CTest test with the labels.
# PEM_SDK_TEST_EXTRA_LABELS is added to the labels of the SDK's tests (those
# under tests/sdk) and of the program's SDK adapter (tests/gui/adapter, no Qt):
# a sanitizer tree marks them "sanitize".
set(PEM_SDK_TEST_EXTRA_LABELS "" CACHE STRING "Labels added to the SDK's tests")

function(pem_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/(sdk|gui/adapter)(/|$)")
    list(APPEND ARG_LABELS ${PEM_SDK_TEST_EXTRA_LABELS})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pem_test_support GTest::gtest GTest::gtest_main)
  if(ARG_ENV)
    # Test properties lose all but the first list entry through discovery, so the
    # environment is set by running each test through `cmake -E env`.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${ARG_ENV}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  # Labels are set after discovery by a script of their own, where a list of
  # several labels survives whole.
  set(_labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${_labels_file}
    "if(DEFINED ${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_file})
endfunction()
