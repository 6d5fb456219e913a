# Helpers shared by the folders' CMakeLists.

# A cross build compiles GoogleTest from Debian's sources (package googletest)
# with its own compiler; the host's libraries are of the wrong platform.
if(CMAKE_CROSSCOMPILING)
  set(ORVIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources for cross builds")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ORVIX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Its warnings are not the project's to fix (it names its targets GTest::*).
  set_target_properties(gtest gtest_main gmock PROPERTIES COMPILE_OPTIONS "")
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# The font configuration of GUI tests: the installed project fonts only.
set(ORVIX_FONT_CACHE ${CMAKE_BINARY_DIR}/fontconfig-cache)
set(ORVIX_TEST_FONTS_CONF ${CMAKE_BINARY_DIR}/tests/fonts.conf)
configure_file(${CMAKE_SOURCE_DIR}/tests/fonts/fonts.conf.in ${ORVIX_TEST_FONTS_CONF} @ONLY)

# Adds a folder when it has a CMakeLists.txt, so that folders can appear one by one.
function(orvix_add_folder dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
  endif()
endfunction()

# orvix_add_gtest(NAME name SOURCES ... LIBS ... [CORE] [GUI] [QT] [WHOLE] [LABELS ...])
# CORE marks the Qt-free tests, which the sanitizer run checks for leaks too;
# GUI tests run on the offscreen Qt platform with the project's fonts only;
# QT (implied by GUI) runs moc on the test's sources; LABELS adds ctest labels
# (`web`: needs node and chromium); WHOLE runs the program as one test, for
# suites that share one costly setup.
function(orvix_add_gtest)
  cmake_parse_arguments(T "CORE;GUI;QT;WHOLE" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI OR T_QT)
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  # GUI programs have the shared entry point that creates the application.
  if(T_GUI)
    target_sources(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/qt_test_main.cpp)
    target_compile_definitions(${T_NAME} PRIVATE ORVIX_TEST_FONTS_CONF="${ORVIX_TEST_FONTS_CONF}")
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE ORVIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(T_GUI OR T_QT)
    orvix_precompile(${T_NAME} QT TEST)
  else()
    orvix_precompile(${T_NAME} TEST)
  endif()
  # Shared test helpers are included from the top ("tests/support/...").
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  # Empty property values would shift the PROPERTIES list, so add only set ones.
  set(properties "")
  set(labels ${T_LABELS})
  if(T_CORE)
    list(APPEND labels core)
  endif()
  if(T_GUI)
    list(APPEND labels gui)
  endif()
  if(labels)
    list(APPEND properties LABELS "${labels}")
  endif()
  if(properties)
    list(PREPEND properties PROPERTIES)
  endif()
  if(T_WHOLE)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    if(labels)
      set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}")
    endif()
    return()
  endif()
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    ${properties}
    DISCOVERY_TIMEOUT 60)
endfunction()

# orvix_add_benchmark(NAME name SOURCES ... LIBS ... [QT])
# QT benchmarks draw: they get the entry point that creates the application.
function(orvix_add_benchmark)
  cmake_parse_arguments(B "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  if(B_QT)
    target_sources(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support/qt_bench_main.cpp)
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} Qt6::Widgets benchmark::benchmark)
    set_target_properties(${B_NAME} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  endif()
  target_compile_definitions(${B_NAME} PRIVATE ORVIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_include_directories(${B_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()

# orvix_add_fuzzer(NAME name SOURCES ... LIBS ...): a libFuzzer program
# fuzz/NAME_fuzzer, built only with ORVIX_FUZZ. Its harness is also compiled
# into the unit tests, which replay the kept samples through it.
function(orvix_add_fuzzer)
  if(NOT ORVIX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME}_fuzzer ${F_SOURCES})
  target_link_libraries(${F_NAME}_fuzzer PRIVATE ${F_LIBS})
  target_link_options(${F_NAME}_fuzzer PRIVATE -fsanitize=fuzzer)
  target_include_directories(${F_NAME}_fuzzer PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${F_NAME}_fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
