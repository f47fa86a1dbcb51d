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
# PEM_SDK_TESTS: the SDK's tests (those same folders) are built and listed in this
# tree. The test command turns it off in the main tree when the sanitizer trees
# run, since both of them build and run every one of those tests (at -O1, with
# their checks): a third build and run in the main tree found nothing they do not,
# and cost a sixth of a cold run. The main tree still builds the SDK's -O2
# libraries and programs, which its program, service, form and end-to-end tests
# drive, and checks the tests' headers. Off, the programs stay targets outside the
# default build, for a run by hand.
option(PEM_SDK_TESTS "Build and list the SDK's tests (tests/sdk, tests/gui/adapter) in this tree" ON)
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
# caller is never counted inside Qt where the sanitizer cannot see it. The SMS and
# phonebook models and painters, the form framework, the R19K contact forms and the
# form programs (PEM_GUI_SAN_FORM_TESTS) load, scale and grab pictures that Qt Gui
# splits over its own thread pool, and the kit's HTTP downloads take their data
# from Qt's network thread: for those programs alone the allocator and memory calls
# of Qt Core, Qt Gui, Qt Network and glib are left unchecked
# (PEM_GUI_SAN_QT_THREAD_TESTS below; tests/support/tsan-qt-threads.supp says what
# it hides). Left out: the web views in the browser engine (ov_sms_web_view_test,
# ov_quenta_web_views_test), whose engine is not built for the sanitizer, and the
# end-to-end runs of the shipped programs.
# The form programs, against the simulated modem or the services alone, and the fit
# and shown-text checks of every form of each edition:
set(PEM_GUI_SAN_FORM_TESTS
  ov_small_forms_test ov_call_forms_sim_test ov_call_settings_sim_test ov_connect_page_sim_test
  ov_contact_editor_sim_test ov_contact_editor_test ov_edition_call_ussd_sim_test ov_edition_sms_sim_test
  ov_modem_settings_forms_test ov_network_forms_sim_test ov_phonebook_forms_test ov_quenta_own_number_sim_test
  ov_quenta_sms_sim_test ov_r19k_main_window_test ov_r19k_network_sim_test ov_sms_forms_sim_test
  ov_sms_list_forms_sim_test ov_sms_painters_form_test ov_ussd_stk_forms_sim_test
  ov_forms_fit_base_test ov_forms_fit_r19k_test ov_forms_fit_quenta_test
  ov_shown_texts_base_test ov_shown_texts_r19k_test ov_shown_texts_quenta_test ov_test_hook_reach_test)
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
  ov_connect_service_test ov_smsreceivesimtest ov_core_config_test
  ov_sms_models_test ov_phonebook_models_test ov_form_framework_test ov_r19k_contacts_test
  gui_kit_test ov_program_test ov_web_content_test ${PEM_GUI_SAN_FORM_TESTS})
# In a ThreadSanitizer tree the GUI's tests run with the reports in Qt's own code
# left out (Qt itself is not instrumented); see the file for each entry.
set(PEM_TSAN_QT_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/support/tsan-qt.supp)
# The programs of the list whose pictures or downloads run on Qt's own threads
# (Qt Gui's image pool, Qt's network thread; a form grabbed or a picture scaled in
# any form program), and the main service's and the whole program's, where a
# string the worker or the log writer hands to the GUI thread through Qt's queue
# is copied inside Qt Core (reported in one run of ten), and the phonebook service's,
# where a contact read back on the store thread shares its texts with Qt's query
# objects, which let go of them inside Qt Core after the shown rows were freed on the
# side work (one run in three of the delete-then-import case):
# their tests also leave Qt's and glib's own allocator and memory calls unchecked
# (tests/support/tsan-qt-threads.supp, joined to the file above), which the other
# programs keep checked.
set(PEM_GUI_SAN_QT_THREAD_TESTS
  ov_sms_models_test ov_phonebook_models_test ov_form_framework_test ov_r19k_contacts_test
  gui_kit_test ov_web_content_test ov_program_test ov_main_service_test ov_phonebook_service_test
  ${PEM_GUI_SAN_FORM_TESTS})
set(PEM_TSAN_QT_THREAD_SUPPRESSIONS ${PROJECT_BINARY_DIR}/tsan-qt-threads.supp)
file(READ ${PEM_TSAN_QT_SUPPRESSIONS} _pem_supp_base)
file(READ ${PROJECT_SOURCE_DIR}/tests/support/tsan-qt-threads.supp _pem_supp_threads)
file(CONFIGURE OUTPUT ${PEM_TSAN_QT_THREAD_SUPPRESSIONS} CONTENT "${_pem_supp_base}\n${_pem_supp_threads}" @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PEM_TSAN_QT_SUPPRESSIONS} ${PROJECT_SOURCE_DIR}/tests/support/tsan-qt-threads.supp)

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
# adapter's own): a modem-reaching call of the SDK off a device's worker (on
# the GUI thread or a thread of its own) ends the test ("1"), is only written
# out ("log"), or is not checked ("0"). The end-to-end runs of every edition
# write such calls to the program's output (PEM_GUI_THREAD_CHECK_E2E), and the
# session reads that output and fails the test on each one, so a run goes on to
# show every call instead of ending at the first.
set(PEM_GUI_THREAD_CHECK "1" CACHE STRING "GUI-thread check of the GUI tests: 1, log or 0")
set(PEM_GUI_THREAD_CHECK_E2E "log" CACHE STRING "GUI-thread check of the end-to-end tests: 1, log or 0")
if(PEM_TEST_MALLOC_TUNABLES)
  list(APPEND _pem_test_properties ENVIRONMENT "GLIBC_TUNABLES=${PEM_TEST_MALLOC_TUNABLES}")
endif()

function(pem_add_test name)
  cmake_parse_arguments(ARG "" "COST;PROCESSORS" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  set(_gui_san OFF)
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
      set(_gui_san ON)
      if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
        # The variables of the test command (tools/run-tests.sh) and the
        # suppressions: the test's own value replaces the one it inherits.
        set(_supp ${PEM_TSAN_QT_SUPPRESSIONS})
        if(name IN_LIST PEM_GUI_SAN_QT_THREAD_TESTS)
          set(_supp ${PEM_TSAN_QT_THREAD_SUPPRESSIONS})
        endif()
        list(APPEND ARG_ENV "TSAN_OPTIONS=halt_on_error=1:die_after_fork=0:suppressions=${_supp}")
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
  # The program's tests are listed at the end of its folder (_pem_finish_tests),
  # where programs built alike become one.
  set_property(TARGET ${name} PROPERTY PEM_TEST_PROPERTIES ${_properties})
  set_property(TARGET ${name} PROPERTY PEM_TEST_LABELS ${ARG_LABELS})
  set_property(TARGET ${name} PROPERTY PEM_GUI_SAN ${_gui_san})
  set_property(DIRECTORY APPEND PROPERTY PEM_TESTS_OF_DIR ${name})
  get_property(_armed DIRECTORY PROPERTY PEM_TESTS_FINISH_ARMED)
  if(NOT _armed)
    set_property(DIRECTORY PROPERTY PEM_TESTS_FINISH_ARMED TRUE)
    cmake_language(DEFER CALL _pem_finish_tests)
  endif()
endfunction()

# PEM_MERGE_TESTS: the test programs of one folder that are built and run alike
# (the same libraries, options, environment, labels and test properties, the same
# main, and no definition of one name with two values) are compiled and linked as
# one program. A test program that links Qt and GoogleTest spends some
# four CPU-seconds reading their headers before its first line, and most programs
# have one to three sources: one program for all of them reads those headers once
# per unity batch of sixteen sources, and is linked and listed once. Each test
# case still runs in a process of its own, under its own name, with the labels
# and properties of the program it was written for. The programs as written stay
# buildable targets of their own (outside the default build) for a single run.
option(PEM_MERGE_TESTS "Build the test programs of a folder that are built and run alike as one program" ON)

# What decides whether two test programs of a folder can be one: the build and run
# properties a caller may have set and the sources that define main(). Include
# folders, definitions (one value for a name), dependencies and moc are joined.
function(_pem_test_signature target out)
  set(_sig)
  foreach(_p LINK_LIBRARIES COMPILE_OPTIONS COMPILE_FEATURES LINK_OPTIONS LINK_DIRECTORIES
      CROSSCOMPILING_EMULATOR AUTOUIC AUTORCC AUTOMOC_MOC_OPTIONS CXX_STANDARD
      PRECOMPILE_HEADERS_REUSE_FROM UNITY_BUILD PEM_TEST_PROPERTIES PEM_TEST_LABELS PEM_GUI_SAN)
    get_target_property(_v ${target} ${_p})
    string(APPEND _sig "${_p}=${_v}|")
  endforeach()
  get_target_property(_sources ${target} SOURCES)
  foreach(_src IN LISTS _sources)
    cmake_path(ABSOLUTE_PATH _src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    if(_src MATCHES "\\.(cpp|cc|cxx)$" AND EXISTS ${_src})
      file(STRINGS ${_src} _mains REGEX "^[ \t]*int[ \t]+main[ \t]*\\(")
      if(_mains)
        string(APPEND _sig "main=${_src}|")
      endif()
    endif()
  endforeach()
  set(${out} "${_sig}" PARENT_SCOPE)
endfunction()

# Lists the tests of one program (or of several made one) for CTest, with their
# labels; a ThreadSanitizer tree's GUI tests join its target of them.
function(_pem_discover_tests target)
  get_target_property(_properties ${target} PEM_TEST_PROPERTIES)
  get_target_property(_labels ${target} PEM_TEST_LABELS)
  get_target_property(_gui_san ${target} PEM_GUI_SAN)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${_properties})
  # Labels are set after discovery by a script of their own, where a list of
  # several labels survives whole.
  set(_labels_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${_labels_file}
    "if(DEFINED ${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${_labels}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_file})
  if(_gui_san)
    set_property(GLOBAL APPEND PROPERTY PEM_GUI_SAN_TEST_TARGETS ${target})
  endif()
endfunction()

# One program of the test programs <members> (built alike), named <merged>.
function(_pem_merge_tests merged members)
  list(GET members 0 _first)
  set(_sources)
  foreach(_t IN LISTS members)
    get_target_property(_s ${_t} SOURCES)
    foreach(_src IN LISTS _s)
      cmake_path(ABSOLUTE_PATH _src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
      list(APPEND _sources ${_src})
    endforeach()
    set_target_properties(${_t} PROPERTIES EXCLUDE_FROM_ALL TRUE PEM_MERGED_INTO ${merged})
  endforeach()
  list(REMOVE_DUPLICATES _sources)
  add_executable(${merged} ${_sources})
  foreach(_p LINK_LIBRARIES COMPILE_OPTIONS COMPILE_FEATURES LINK_OPTIONS LINK_DIRECTORIES
      CROSSCOMPILING_EMULATOR AUTOUIC AUTORCC AUTOMOC_MOC_OPTIONS CXX_STANDARD
      PRECOMPILE_HEADERS_REUSE_FROM UNITY_BUILD PEM_TEST_PROPERTIES PEM_TEST_LABELS PEM_GUI_SAN)
    get_target_property(_v ${_first} ${_p})
    if(NOT _v MATCHES "-NOTFOUND$")
      set_property(TARGET ${merged} PROPERTY ${_p} "${_v}")
    endif()
  endforeach()
  foreach(_p INCLUDE_DIRECTORIES COMPILE_DEFINITIONS MANUALLY_ADDED_DEPENDENCIES)
    set(_all)
    foreach(_t IN LISTS members)
      get_target_property(_v ${_t} ${_p})
      if(_v)
        list(APPEND _all ${_v})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _all)
    if(_p STREQUAL "MANUALLY_ADDED_DEPENDENCIES")
      if(_all)
        add_dependencies(${merged} ${_all})
      endif()
    else()
      set_property(TARGET ${merged} PROPERTY ${_p} ${_all})
    endif()
  endforeach()
  foreach(_t IN LISTS members)
    get_target_property(_moc ${_t} AUTOMOC)
    if(_moc)
      set_property(TARGET ${merged} PROPERTY AUTOMOC ON)
    endif()
  endforeach()
endfunction()

# At the end of a folder: its test programs, those built alike made one
# (PEM_MERGE_TESTS), listed for CTest.
# The names a target defines, with their values ("NAME=value"; "NAME" alone).
function(_pem_definitions_of target out)
  get_target_property(_defs ${target} COMPILE_DEFINITIONS)
  set(_named)
  if(_defs)
    foreach(_d IN LISTS _defs)
      string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" _name "${_d}")
      list(APPEND _named "${_name}")
    endforeach()
  endif()
  set(${out} "${_defs}" PARENT_SCOPE)
  set(${out}_names "${_named}" PARENT_SCOPE)
endfunction()

# At the end of a folder: its test programs, those built alike made one
# (PEM_MERGE_TESTS), listed for CTest.
function(_pem_finish_tests)
  get_property(_tests DIRECTORY PROPERTY PEM_TESTS_OF_DIR)
  set(_groups)
  set(_count 0)
  foreach(_t IN LISTS _tests)
    set(_into "")
    if(PEM_MERGE_TESTS)
      _pem_test_signature(${_t} _sig)
      string(MD5 _k "${_sig}")
      _pem_definitions_of(${_t} _defs)
      # The first group of the same kind where no name is defined otherwise.
      foreach(_g IN LISTS _groups)
        if(NOT _key_${_g} STREQUAL _k)
          continue()
        endif()
        set(_clash FALSE)
        foreach(_d IN LISTS _defs)
          string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" _name "${_d}")
          if(_name IN_LIST _names_${_g} AND NOT _d IN_LIST _defs_${_g})
            set(_clash TRUE)
          endif()
        endforeach()
        if(NOT _clash)
          set(_into ${_g})
          break()
        endif()
      endforeach()
    endif()
    if(_into STREQUAL "")
      math(EXPR _count "${_count} + 1")
      set(_into g${_count})
      list(APPEND _groups ${_into})
      set(_key_${_into} "${_k}")
      set(_members_${_into})
      set(_defs_${_into})
      set(_names_${_into})
    endif()
    list(APPEND _members_${_into} ${_t})
    if(PEM_MERGE_TESTS)
      list(APPEND _defs_${_into} ${_defs})
      list(APPEND _names_${_into} ${_defs_names})
    endif()
  endforeach()
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "^tests/?" "" _rel "${_rel}")
  string(MAKE_C_IDENTIFIER "${_rel}" _stem)
  if(_stem STREQUAL "")
    set(_stem top)
  endif()
  set(_listed TRUE)
  if(NOT PEM_SDK_TESTS AND CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/(sdk|gui/adapter)(/|$)")
    set(_listed FALSE)
  endif()
  set(_index 0)
  foreach(_g IN LISTS _groups)
    list(LENGTH _members_${_g} _n)
    if(_n EQUAL 1)
      set(_program ${_members_${_g}})
    else()
      math(EXPR _index "${_index} + 1")
      set(_program ${_stem}_tests_${_index})
      _pem_merge_tests(${_program} "${_members_${_g}}")
    endif()
    if(_listed)
      _pem_discover_tests(${_program})
    else()
      get_target_property(_kept ${_program} PEM_KEEP_BUILT)
      if(NOT _kept)
        set_target_properties(${_program} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      endif()
    endif()
  endforeach()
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
