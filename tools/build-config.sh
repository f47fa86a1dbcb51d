# The build configuration both README commands use; sourced by tools/run-pemdash.sh
# and tools/run-tests.sh. The run command configures the main tree ("build") exactly
# as the test command does, so whichever runs first compiles the program and the
# other finds it built: the test command then compiles only the tests, benchmarks
# and header checks, and the run command after a test run compiles nothing.

# The compiler cache takes a source's dependencies from the compiler's own -MD
# list instead of running the preprocessor a second time for every miss.
export CCACHE_DEPEND=1

# Every tree links with lld where it is installed and carries line tables only
# (-g1): backtraces and sanitizer reports keep their files and lines, and
# compiling and linking take a good part less than with full debug info.
# Precompiled headers stay off: a header made in one folder differs from the
# same header made in another, so the compiler cache of a run in a fresh clone
# would miss every source that takes one.
# Every tree is a unity build: the sources of a target are compiled a batch at
# a time, so the Qt, GoogleTest and standard headers are read once per batch
# instead of once per source. A clash between two sources of one batch (two
# helpers of the same name in anonymous namespaces, a `using namespace` at file
# scope) fails the build with the name of the source that holds it.
# The test programs themselves compile at -O0 (the code they test keeps its
# tree's level): their optimiser took a third of their compile time.
pem_tree_flags=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEM_LINKER=auto
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DPEM_TEST_CODE_FLAGS=-O0)

# The main tree (-O2). A unity batch hides a header that does not include what it
# uses (an earlier source of the batch included it), while a plain build of the
# same sources stops on it: the main tree also compiles every header on its own
# (PEM_CHECK_HEADERS, cmake/PemHeaderCheck.cmake), a part of its default build.
pem_main_flags=("${pem_tree_flags[@]}" -DPEM_BENCH=ON -DPEM_CHECK_HEADERS=ON
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

# The fuzz and sanitizer trees compile at -O1: the instrumented code takes a
# good part longer to optimise at -O2, the sanitizer tests wait mostly on the
# simulator and each fuzz pass runs for a set time.
pem_checked_flags=("${pem_tree_flags[@]}"
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
