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
  set(locks "")
  if("x11" IN_LIST T_LABELS)
    # Tests on the shared X screen look at its pixels: one at a time.
    list(APPEND locks x11_screen)
  endif()
  if("keyring" IN_LIST T_LABELS)
    # The session holds one access-token entry; two tests writing it would read each other's.
    list(APPEND locks keyring_token)
  endif()
  if(locks)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
endfunction()

# A test that runs as a client of the headless Wayland desktop (scripts/wayland-test-session):
# label "wayland", one at a time on its one screen. The desktop is a CTest fixture, started
# before the first of these tests and stopped after the last, so `ctest -L wayland` works from
# any shell. When it cannot start, these tests do not run and CTest reports them as failed.
function(tandrel_add_wayland_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  set(session ${CMAKE_SOURCE_DIR}/scripts/wayland-test-session)
  set(dir ${CMAKE_BINARY_DIR}/wayland-session)
  get_property(defined GLOBAL PROPERTY TANDREL_WAYLAND_FIXTURE)
  if(NOT defined)
    set_property(GLOBAL PROPERTY TANDREL_WAYLAND_FIXTURE ON)
    add_test(NAME wayland_session_start COMMAND ${session} start ${dir})
    add_test(NAME wayland_session_stop COMMAND ${session} stop ${dir})
    set_tests_properties(wayland_session_start PROPERTIES FIXTURES_SETUP wayland_session
      LABELS wayland TIMEOUT 600 RESOURCE_LOCK wayland_screen)
    set_tests_properties(wayland_session_stop PROPERTIES FIXTURES_CLEANUP wayland_session
      LABELS wayland RESOURCE_LOCK wayland_screen)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${session} run ${dir} $<TARGET_FILE:${name}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS wayland
    FIXTURES_REQUIRED wayland_session RESOURCE_LOCK wayland_screen)
endfunction()
