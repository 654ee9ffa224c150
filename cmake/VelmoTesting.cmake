# velmo_add_test(NAME SOURCES src... LIBS lib...)
# One QTest executable, registered with CTest. Each test gets its own empty data and
# runtime folders, so it never touches the user's files or another test's locks.
function(velmo_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Every test runs under a QApplication (QTEST_MAIN picks it by Qt Widgets) and
  # includes from the source root, as the libraries do.
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    VELMO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    VELMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(sandbox ${CMAKE_BINARY_DIR}/test-sandbox/${name})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env
      XDG_DATA_HOME=${sandbox}/data XDG_RUNTIME_DIR=${sandbox}/run
      XDG_CONFIG_HOME=${sandbox}/config XDG_CONFIG_DIRS=${sandbox}/etc-xdg
      QT_QPA_PLATFORM=offscreen
      ${CMAKE_COMMAND} -DSANDBOX=${sandbox} -DEXE=$<TARGET_FILE:${name}>
      -P ${CMAKE_SOURCE_DIR}/cmake/RunInSandbox.cmake)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
