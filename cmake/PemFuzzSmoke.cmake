# A short, seeded run of every fuzzer built in PEM_FUZZ_BUILD_DIR (a separate clang
# build made by tools/run-tests.sh), so the fuzz targets stay part of the test run.
if(PEM_FUZZ_BUILD_DIR AND EXISTS ${PEM_FUZZ_BUILD_DIR}/fuzzers.txt)
  file(STRINGS ${PEM_FUZZ_BUILD_DIR}/fuzzers.txt _fuzzers)
  foreach(_e IN LISTS _fuzzers)
    string(REGEX MATCH "^[^=]+" _name "${_e}")
    string(REGEX REPLACE "^[^=]+=" "" _bin "${_e}")
    if(_name AND EXISTS ${_bin})
      add_test(NAME fuzz_smoke.${_name} COMMAND ${_bin} -seed=1 -runs=50000 -max_total_time=20 -rss_limit_mb=2048)
      set_tests_properties(fuzz_smoke.${_name} PROPERTIES LABELS fuzz TIMEOUT 120)
    endif()
  endforeach()
endif()
