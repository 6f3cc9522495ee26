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
endfunction()
