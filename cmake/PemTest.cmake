# pem_add_test(<name> SOURCES <files...> LIBS <libs...> LABELS <labels...>
#              [ENV <VAR=value...>] [COST <n>] [PROCESSORS <n>])
# One GoogleTest executable; each test case is a CTest test with the labels.
# COST marks a program whose tests run long (end-to-end runs, services that
# wait through real timers): a tree that has no times of an earlier run yet
# starts them first, so they do not all come last and run alone at the end.
# PROCESSORS counts each of its tests as that many of the run's parallel jobs
# (ctest -j): a test that runs several busy processes at once.
# PEM_SDK_TEST_EXTRA_LABELS is added to the labels of the SDK's tests (those
# under tests/sdk) and of the program's SDK adapter (tests/gui/adapter, no Qt):
# a sanitizer tree marks them "sanitize".
# The target pem_sdk_tests builds exactly those tests, what they link and every
# program of sdk/, wapstack/ and tools/ they may start, and nothing else (no
# GUI, no simulator tests): the sanitizer trees run only those tests.
set(PEM_SDK_TEST_EXTRA_LABELS "" CACHE STRING "Labels added to the SDK's tests")
# PEM_GUI_TEST_EXTRA_LABELS is added to the labels of the tests of the GUI's own
# libraries (the service, form, database and core tests under tests/gui; not the
# adapter's, which take the SDK's labels, nor the end-to-end runs, the layer
# probes or the programs run on an X server of their own): a ThreadSanitizer tree
# marks them "sanitize-gui". The target pem_gui_san_tests builds exactly those
# tests and what they need.
set(PEM_GUI_TEST_EXTRA_LABELS "" CACHE STRING "Labels added to the GUI libraries' tests")
# The GUI's test programs that take PEM_GUI_TEST_EXTRA_LABELS: the core, database,
# service, SMS, phonebook, kit and form tests that run clean under ThreadSanitizer
# (the log writer's own tests among them), the services against the simulated modem
# with their worker, pollers and side threads too. Hand-overs through Qt's queues
# are told to the sanitizer (OvHandOver); side work goes through a queue of our own
# (OvSideWork), not a Qt pool's. The connection service's checks that the event loop
# runs while the modem holds a command look for a tick during the hold instead of
# bounding the longest pause. The settings store hands Qt Xml's tree strings of
# its own and takes copies out of it (OvConfigFile), so a reference dropped by a
# caller is never counted inside Qt where the sanitizer cannot see it. Left out for
# now, with what they report:
# - ov_sms_models_test, ov_phonebook_models_test, ov_form_framework_test,
#   ov_small_forms_test, ov_r19k_contacts_test: Qt Gui's image work (scaled and
#   converted pictures) split over Qt Gui's own thread pool: a job made on the GUI
#   thread is freed on a pool thread, and the queue entry of one that waited behind
#   a busy one too, ordered by the pool's lock inside Qt; the pool's side has only
#   Qt's unexported frames, so no suppression can name it narrowly;
# - gui_kit_test (the HTTP downloads among its tests): Qt's network thread frees
#   what moveToThread made on the GUI thread, and the GUI thread wakes that thread's
#   glib event loop through a descriptor the loop made, both ordered inside Qt and
#   glib;
# - the other form programs against the simulated modem (not yet run under it);
# - the program started whole (ov_program_test, as the end-to-end runs), the web
#   content downloads (ov_web_content_test, which did not end under the sanitizer),
#   and the fit and shown-text checks of every form (not yet run under it).
set(PEM_GUI_SAN_TESTS
  ov_core_format_test ov_updater_frame_test ov_core_env_test ov_core_early_log_test
  ov_core_log_test ov_phone_number_match_test gui_kit_unit_test
  ov_network_display_test ov_connect_rules_test ov_voice_models_test vt_line_rules_test
  ov_system_setting_service_test ov_spell_tool_test ov_sms_types_test
  ov_sms_entity_sim_test ov_data_forms_test ov_network_forms_test ov_sms_text_limit_test
  ov_r19k_contact_rules_test ov_edition_sms_rules_test ov_web_content_text_test
  ov_call_forms_test ov_call_record_pages_test ov_connect_area_forms_test ov_edition_forms_test
  ov_edition_pickers_test ov_r19k_settings_test ov_settings_forms_test ov_settings_pages_test
  ov_tray_status_test ov_service_framework_test ov_main_service_test
  ov_simcard_service_test ov_phonebook_service_test ov_stk_service_test
  ov_ussd_service_test ov_voice_service_test ov_update_service_test ov_update_service_sim_test ov_video_call_service_test
  ov_system_setting_reset_test ov_ussd_list_model_test
  ov_network_service_test ov_database_test
  ov_smssendsimtest ov_smsstoresimtest
  ov_connect_service_test ov_smsreceivesimtest ov_core_config_test)
# In a ThreadSanitizer tree the GUI's tests run with the reports in Qt's own code
# left out (Qt itself is not instrumented); see the file for each entry.
set(PEM_TSAN_QT_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/support/tsan-qt.supp)

# PEM_TEST_ENV: the command that runs a test program with variables of its own.
# env(1) starts in a millisecond; `cmake -E env` took a tenth of a CPU-second for
# each of several hundred tests.
if(PEM_ENV)
  set(PEM_TEST_ENV ${PEM_ENV})
else()
  set(PEM_TEST_ENV ${CMAKE_COMMAND} -E env)
endif()

# PEM_TEST_MALLOC_TUNABLES: the C library's allocator settings of every test.
# By default the allocator hands the top of its heap back to the kernel as soon
# as a large block is freed and asks for it again at the next allocation; on a
# virtual machine every page taken back costs a TLB flush and every page given
# again a fault, so a test that builds and drops a large buffer in a loop spent
# over a second in the kernel for a few milliseconds of work. In tests the
# allocator keeps what it has (blocks up to 32 MiB stay in the heap, the heap
# grows 16 MiB at a time and is never trimmed). Empty leaves the defaults.
set(PEM_TEST_MALLOC_TUNABLES
  "glibc.malloc.trim_threshold=4294967295:glibc.malloc.top_pad=16777216:glibc.malloc.mmap_threshold=33554432"
  CACHE STRING "GLIBC_TUNABLES of the tests")
set(_pem_test_properties TIMEOUT 300)

# PEM_GUI_THREAD_CHECK of the GUI's tests (its service and form tests, not the
# adapter's own): a call of the SDK on the GUI thread ends the test ("1"), is
# only written out ("log"), or is not checked ("0"). The end-to-end runs of the
# program write such calls to its output (PEM_GUI_THREAD_CHECK_E2E).
set(PEM_GUI_THREAD_CHECK "1" CACHE STRING "GUI-thread check of the GUI tests: 1, log or 0")
set(PEM_GUI_THREAD_CHECK_E2E "log" CACHE STRING "GUI-thread check of the end-to-end tests: 1, log or 0")
if(PEM_TEST_MALLOC_TUNABLES)
  list(APPEND _pem_test_properties ENVIRONMENT "GLIBC_TUNABLES=${PEM_TEST_MALLOC_TUNABLES}")
endif()

function(pem_add_test name)
  cmake_parse_arguments(ARG "" "COST;PROCESSORS" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/(sdk|gui/adapter)(/|$)")
    list(APPEND ARG_LABELS ${PEM_SDK_TEST_EXTRA_LABELS})
  endif()
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/e2e(/|$)")
    list(APPEND ARG_ENV PEM_GUI_THREAD_CHECK=${PEM_GUI_THREAD_CHECK_E2E})
  elseif(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/gui(/|$)"
     AND NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/gui/adapter(/|$)")
    list(APPEND ARG_ENV PEM_GUI_THREAD_CHECK=${PEM_GUI_THREAD_CHECK})
    if(PEM_GUI_TEST_EXTRA_LABELS AND name IN_LIST PEM_GUI_SAN_TESTS)
      list(APPEND ARG_LABELS ${PEM_GUI_TEST_EXTRA_LABELS})
      set_property(GLOBAL APPEND PROPERTY PEM_GUI_SAN_TEST_TARGETS ${name})
      if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
        # The variables of the test command (tools/run-tests.sh) and the
        # suppressions: the test's own value replaces the one it inherits.
        list(APPEND ARG_ENV
          "TSAN_OPTIONS=halt_on_error=1:die_after_fork=0:suppressions=${PEM_TSAN_QT_SUPPRESSIONS}")
      endif()
    endif()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pem_test_support GTest::gtest GTest::gtest_main)
  set(_pch_kind plain)
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/(gui|e2e)(/|$)" OR ARG_LIBS MATCHES "(^|;)(Qt6::|Ov)")
    set(_pch_kind qt)
  endif()
  pem_test_pch(${name} ${_pch_kind})
  if(ARG_ENV)
    # Test properties lose all but the first list entry through discovery, so the
    # environment is set by running each test through env(1).
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PEM_TEST_ENV};${ARG_ENV}")
  endif()
  set(_properties ${_pem_test_properties})
  if(ARG_COST)
    list(APPEND _properties COST ${ARG_COST})
  endif()
  if(ARG_PROCESSORS)
    list(APPEND _properties PROCESSORS ${ARG_PROCESSORS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${_properties})
  # Labels are set after discovery by a script of their own, where a list of
  # several labels survives whole.
  set(_labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${_labels_file}
    "if(DEFINED ${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_file})
endfunction()

# Every target the default build makes in the directories of <dir> and below
# whose source folder matches <regex>.
function(_pem_targets_in dir regex out)
  set(_found)
  if(dir MATCHES "${regex}")
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_t IN LISTS _targets)
      get_target_property(_type ${_t} TYPE)
      get_target_property(_excluded ${_t} EXCLUDE_FROM_ALL)
      if(NOT _type STREQUAL "INTERFACE_LIBRARY" AND NOT _excluded)
        list(APPEND _found ${_t})
      endif()
    endforeach()
  endif()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d IN LISTS _subdirs)
    _pem_targets_in(${_d} "${regex}" _below)
    list(APPEND _found ${_below})
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# The folders of the tests that take PEM_SDK_TEST_EXTRA_LABELS, of what they
# link and of every program they may start.
function(_pem_add_sdk_tests_target)
  _pem_targets_in(${PROJECT_SOURCE_DIR}
    "^${PROJECT_SOURCE_DIR}/(sdk|wapstack|tools|tests/support|tests/sdk|tests/gui/adapter|Develop/SdkAdapter|Develop/Common/Types)(/|$)"
    _all)
  add_custom_target(pem_sdk_tests)
  if(_all)
    add_dependencies(pem_sdk_tests ${_all})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _pem_add_sdk_tests_target)

# The GUI's tests of PEM_GUI_TEST_EXTRA_LABELS, with what they link and start (the
# SDK's programs and libraries of pem_sdk_tests among them).
function(_pem_add_gui_san_tests_target)
  get_property(_tests GLOBAL PROPERTY PEM_GUI_SAN_TEST_TARGETS)
  add_custom_target(pem_gui_san_tests)
  if(_tests)
    add_dependencies(pem_gui_san_tests ${_tests} pem_sdk_tests)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _pem_add_gui_san_tests_target)
