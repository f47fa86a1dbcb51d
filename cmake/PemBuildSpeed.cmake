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
