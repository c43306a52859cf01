enable_testing()

# A test or benchmark program is one file, so batches gain it nothing; what it spends most time
# on besides its own code is parsing Qt, json and the coroutine headers. The programs on the
# application or the platform library share one precompiled set (same flags as theirs: made by
# a target that links the platform library). QtTest stays out, and so does its definition of
# the program's folder, different in every folder: a set made with it would be refused
# everywhere else.
function(tandrel_share_precompiled_headers name)
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  get_target_property(libs ${name} LINK_LIBRARIES)
  if(NOT ("tandrel_app" IN_LIST libs OR "tandrel_platform" IN_LIST libs))
    return()
  endif()
  # The application library adds no definition the set's headers read: one set serves both.
  set(headers tandrel_program_headers)
  if(NOT TARGET ${headers})
    set(source ${CMAKE_BINARY_DIR}/${headers}.cpp)
    file(WRITE ${source} "")
    add_library(${headers} OBJECT ${source})
    target_link_libraries(${headers} PRIVATE tandrel_platform)
    set_target_properties(${headers} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
    target_precompile_headers(${headers} PRIVATE
      <QtCore> <QtGui> <QtWidgets> <QtNetwork> <nlohmann/json.hpp> <QCoro/QCoroTask>)
  endif()
  target_precompile_headers(${name} REUSE_FROM ${headers})
  # Most programs have nothing for moc but their own file, which includes its output: the file
  # moc's outputs are collected in is then empty, and loading the set would be its whole cost.
  get_target_property(binary_dir ${name} BINARY_DIR)
  get_target_property(source_dir ${name} SOURCE_DIR)
  set_source_files_properties(${binary_dir}/${name}_autogen/mocs_compilation.cpp
    DIRECTORY ${source_dir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# tandrel_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>])
# One QtTest executable registered with CTest. Label "x11" marks tests that need the X server
# that ./test starts; "keyring" marks tests that need the D-Bus session with gnome-keyring.
function(tandrel_add_test name)
  # PREFIX: a command the test runs under (e.g. a private session bus).
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;PREFIX" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  tandrel_share_precompiled_headers(${name})
  add_test(NAME ${name} COMMAND ${T_PREFIX} $<TARGET_FILE:${name}>)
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
  tandrel_share_precompiled_headers(${name})
  add_test(NAME ${name} COMMAND ${session} run ${dir} $<TARGET_FILE:${name}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS wayland
    FIXTURES_REQUIRED wayland_session RESOURCE_LOCK wayland_screen)
endfunction()
