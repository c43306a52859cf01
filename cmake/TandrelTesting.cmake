enable_testing()

# tandrel_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>])
# One QtTest executable registered with CTest. Label "x11" marks tests that need the X server
# that ./test starts; "keyring" marks tests that need the D-Bus session with gnome-keyring.
function(tandrel_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen")
  if("x11" IN_LIST T_LABELS)
    set(env "QT_QPA_PLATFORM=xcb")
  endif()
  if(TARGET tandrel-standin)
    list(APPEND env "TANDREL_STANDIN_BIN=$<TARGET_FILE:tandrel-standin>")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}" ENVIRONMENT "${env}")
  if("x11" IN_LIST T_LABELS)
    # Tests on the shared X screen look at its pixels: one at a time.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x11_screen)
  endif()
endfunction()

# End-to-end suites still being brought up: built and run only when asked for
# (-DTANDREL_UNVERIFIED_TESTS=ON), so the default suite stays green meanwhile.
option(TANDREL_UNVERIFIED_TESTS "Build and run the suites still being brought up" OFF)
