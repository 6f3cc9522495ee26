# Precompiled headers: the Qt, standard and test headers that nearly every
# source includes are parsed once per target instead of once per file (the
# first build of a fresh clone spends most of its time in them). A target
# gets the widget or test headers only when it links those modules, so a
# core-only library never needs their include paths.
option(TDS_PCH "Precompile the shared Qt and standard headers" ON)
set(TDS_PCH_CORE <QString> <QStringList> <QVariant> <QDate> <QFile> <QFileInfo>
  <QDir> <algorithm> <array> <cstdint> <functional> <map> <memory> <optional>
  <stdexcept> <string> <vector>)
set(TDS_PCH_WIDGETS <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit>
  <QPushButton> <QComboBox> <QCheckBox> <QGroupBox> <QFrame> <QTabWidget>
  <QKeyEvent> <QMenu> <QPointer> <QTimer> <QProgressBar> <QVBoxLayout>
  <QHBoxLayout> <QGridLayout>)
set(TDS_PCH_TEST <QTest>)
set(TDS_PCH_GTEST <gtest/gtest.h>)

# Sets <out> to every library <target> links, directly or through its
# public dependencies.
function(tds_linked_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(t STREQUAL target)
      get_target_property(own ${t} LINK_LIBRARIES)
      if(own)
        list(APPEND libs ${own})
      endif()
    endif()
    foreach(l ${libs})
      if(l AND NOT l MATCHES "^\\$<")
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Gives <target> the precompiled headers its links allow. Call it after the
# target's libraries are linked.
function(tds_precompile target)
  if(NOT TDS_PCH)
    return()
  endif()
  tds_linked_closure(${target} linked)
  set(headers ${TDS_PCH_CORE})
  if("Qt6::Widgets" IN_LIST linked)
    list(APPEND headers ${TDS_PCH_WIDGETS})
  endif()
  if("Qt6::Test" IN_LIST linked)
    list(APPEND headers ${TDS_PCH_TEST})
  endif()
  if("GTest::gtest" IN_LIST linked OR "GTest::GTest" IN_LIST linked)
    list(APPEND headers ${TDS_PCH_GTEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# tds_library(<name> DIR <folder> [SHARED] [DEPS ...])
# A library made of every .cpp/.h under <folder> (recursively), so that a new
# file needs no edit here.
function(tds_library name)
  cmake_parse_arguments(A "SHARED" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h)
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(A_SHARED)
    add_library(${name} SHARED ${srcs})
  else()
    add_library(${name} STATIC ${srcs})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  tds_precompile(${name})
endfunction()

# tds_test(<name> DIR <folder> DEPS ... [PLATFORM <platform>])
# One test program of every .cpp in <folder>; its cases are registered with
# CTest one by one and run on Qt's offscreen platform (PLATFORM gives its
# options, e.g. a screen of another size).
function(tds_test name)
  cmake_parse_arguments(A "" "DIR;PLATFORM" "DEPS" ${ARGN})
  if(NOT A_PLATFORM)
    set(A_PLATFORM offscreen)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h)
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${name} PRIVATE ${A_DEPS} tds_testsupport GTest::gtest GTest::gmock)
  tds_precompile(${name})
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${A_PLATFORM}"
    DISCOVERY_TIMEOUT 120
    DISCOVERY_MODE PRE_TEST)
endfunction()

# tds_bench(<name> SOURCES ... DEPS ...)
function(tds_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-bin)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  tds_precompile(${name})
endfunction()
