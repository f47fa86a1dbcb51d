# Build speed: a faster linker where one is installed, and precompiled headers
# for the Qt libraries and the test programs.
include(CheckLinkerFlag)

# PEM_LINKER: "auto" takes lld when it is installed; a name (lld, mold, gold,
# bfd) is given to -fuse-ld as it is; empty keeps the compiler's default.
set(PEM_LINKER "" CACHE STRING "Linker for -fuse-ld (auto: lld when installed; empty: the compiler's default)")
set(_pem_ld "${PEM_LINKER}")
if(_pem_ld STREQUAL "auto")
  set(_pem_ld "")
  find_program(PEM_LLD_PROGRAM ld.lld)
  if(PEM_LLD_PROGRAM)
    check_linker_flag(CXX "-fuse-ld=lld" PEM_HAVE_LLD)
    if(PEM_HAVE_LLD)
      set(_pem_ld lld)
    endif()
  endif()
endif()
if(_pem_ld)
  add_link_options(-fuse-ld=${_pem_ld})
endif()

# Relative relocations packed (DT_RELR, read by glibc from 2.36 on): the relocation
# table that the loader reads at every start, and whose pages stay resident, keeps
# its symbol entries only (pemdash-base's shrinks from 396 KB to 163 KB). lld takes
# -z pack-relative-relocs from version 15; where the lld on the path is older, a
# newer one installed beside it (Debian's lld-15) links instead, found by -B. With
# neither the links stay as they were. lld 14 only warns of the flag: warnings are
# fatal in the checks.
if(_pem_ld STREQUAL "lld")
  set(_pem_relr -Wl,-z,pack-relative-relocs)
  check_linker_flag(CXX "-fuse-ld=lld;${_pem_relr};-Wl,--fatal-warnings" PEM_LLD_PACKS_RELOCS)
  if(PEM_LLD_PACKS_RELOCS)
    add_link_options(${_pem_relr})
  else()
    find_program(PEM_LLD_RELR_PROGRAM ld.lld
      PATHS /usr/lib/llvm-19/bin /usr/lib/llvm-18/bin /usr/lib/llvm-17/bin /usr/lib/llvm-16/bin /usr/lib/llvm-15/bin
      NO_DEFAULT_PATH)
    if(PEM_LLD_RELR_PROGRAM)
      get_filename_component(_pem_relr_dir "${PEM_LLD_RELR_PROGRAM}" DIRECTORY)
      check_linker_flag(CXX "-B${_pem_relr_dir};-fuse-ld=lld;${_pem_relr};-Wl,--fatal-warnings"
        PEM_NEWER_LLD_PACKS_RELOCS)
      if(PEM_NEWER_LLD_PACKS_RELOCS)
        add_link_options(-B${_pem_relr_dir} ${_pem_relr})
      endif()
    endif()
  endif()
endif()

# Precompiled headers, with GCC only: an unusable GCC header (other flags) is
# skipped and the sources compile as they are, where clang would stop.
option(PEM_PCH "Precompiled headers for the Qt libraries and the tests" OFF)
set(PEM_PCH_ACTIVE OFF)
if(PEM_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(PEM_PCH_ACTIVE ON)
endif()

# pem_qt_pch(<target>): the common Qt and standard headers of one Qt library.
function(pem_qt_pch target)
  if(NOT PEM_PCH_ACTIVE)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <atomic> <functional> <map> <memory> <mutex> <string> <vector>
    <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
    <QObject> <QPointer> <QString> <QStringList> <QTimer> <QVariant> <QVector>
    <QCheckBox> <QComboBox> <QDialog> <QKeyEvent> <QLabel> <QLineEdit> <QPixmap>
    <QPushButton> <QWidget>)
endfunction()

# pem_test_pch(<test target> <kind>): the test program takes the precompiled
# test header of the shared carrier of its kind ("plain", or "qt" for programs
# that link Qt: Qt adds -fPIC, and a header is only taken with the flags it was
# made with). A program of the wrong kind still builds, only without the header.
function(pem_test_pch target kind)
  if(NOT PEM_PCH_ACTIVE)
    return()
  endif()
  set(_carrier pem_test_pch_${kind})
  if(NOT TARGET ${_carrier})
    # An executable like the tests, so the header is made with their flags.
    add_executable(${_carrier} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    target_link_libraries(${_carrier} PRIVATE pem_test_support GTest::gmock GTest::gtest GTest::gtest_main)
    if(kind STREQUAL "qt")
      find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
      target_link_libraries(${_carrier} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
    endif()
    target_precompile_headers(${_carrier} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/TestPrecompiled.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_carrier})
endfunction()

# pem_fast_moc(): moc follows every #include it can find, and the automatic moc
# step hands it the compiler's own include folders too, so every header's run
# read the whole C++ standard library: about 1.7 s a header, more than the
# compiles of most sources. moc needs nothing from those headers (they define no
# macro it acts on), so the moc in use is a small script that drops those
# folders and runs the real moc; its output is the same, byte for byte.
function(pem_fast_moc)
  if(NOT TARGET Qt6::moc OR NOT CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    return()
  endif()
  # The location is kept per configuration; any of them names the one moc.
  get_target_property(_configs Qt6::moc IMPORTED_CONFIGURATIONS)
  set(_real "")
  foreach(_config ${_configs})
    get_target_property(_location Qt6::moc IMPORTED_LOCATION_${_config})
    if(_location AND NOT _real)
      set(_real ${_location})
    endif()
  endforeach()
  if(NOT _real)
    return()
  endif()
  set(_patterns "")
  foreach(_dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    string(APPEND _patterns "|-I${_dir}")
  endforeach()
  string(SUBSTRING "${_patterns}" 1 -1 PEM_MOC_SKIPPED)
  set(PEM_MOC_REAL "${_real}")
  set(_script ${CMAKE_BINARY_DIR}/pem-moc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/pem-moc.in ${_script} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION ${_script})
  foreach(_config ${_configs})
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION_${_config} ${_script})
  endforeach()
endfunction()
