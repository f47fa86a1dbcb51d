# A short, seeded run of every fuzzer built in PEM_FUZZ_BUILD_DIR (a separate clang
# build made by tools/run-tests.sh), so the fuzz targets stay part of the test run.
# A pass is 20,000 inputs or 8 seconds, whichever comes first: it shows that each
# target builds, starts and survives its first inputs, which is what the test run
# asks of it; the fuzzers spin a processor flat out, and at 50,000 inputs or 20 s
# the 28 passes took some 170 CPU-seconds of each run. A longer run is a fuzzer of
# the fuzz tree started by hand (the paths are in `build-fuzz/fuzzers.txt`; `-max_total_time=600`, say).
if(PEM_FUZZ_BUILD_DIR AND EXISTS ${PEM_FUZZ_BUILD_DIR}/fuzzers.txt)
  file(STRINGS ${PEM_FUZZ_BUILD_DIR}/fuzzers.txt _fuzzers)
  foreach(_e IN LISTS _fuzzers)
    string(REGEX MATCH "^[^=]+" _name "${_e}")
    string(REGEX REPLACE "^[^=]+=" "" _bin "${_e}")
    if(_name AND EXISTS ${_bin})
      add_test(NAME fuzz_smoke.${_name} COMMAND ${_bin} -seed=1 -runs=20000 -max_total_time=8 -rss_limit_mb=2048)
      set_tests_properties(fuzz_smoke.${_name} PROPERTIES LABELS fuzz TIMEOUT 120)
    endif()
  endforeach()
endif()
