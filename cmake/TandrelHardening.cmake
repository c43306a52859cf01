# The distribution's hardening, as dpkg-buildflags gives it with every hardening feature on:
# fortified libc calls, the strong stack protector, format checks, read-only relocations resolved
# at start (relro, bind now) and a position-independent executable. Every build of the tree takes
# them, so that the tests run the code the package ships; the sanitizer and fuzz builds do not
# (their checks and the fortified calls get in each other's way), and -DTANDREL_HARDENING=OFF
# leaves them out.
option(TANDREL_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)

# What the hardening features add: dpkg-buildflags' flags with them all on, less those with them
# all off. Its other flags (-O2, -g, prefix maps, the environment's DEB_*_APPEND) stay out: the
# build type decides those.
function(_tandrel_hardening_flags out kind)
  foreach(state on off)
    set(features "+all")
    if(state STREQUAL "off")
      set(features "-all")
    endif()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=${features}"
              ${TANDREL_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(${state} UNIX_COMMAND "${flags}")
  endforeach()
  list(REMOVE_ITEM on ${off})
  set(${out} ${on} PARENT_SCOPE)
endfunction()

if(TANDREL_HARDENING AND NOT TANDREL_SANITIZE AND NOT TANDREL_FUZZ)
  find_program(TANDREL_DPKG_BUILDFLAGS dpkg-buildflags)
  if(TANDREL_DPKG_BUILDFLAGS)
    _tandrel_hardening_flags(hardening_cppflags CPPFLAGS)
    _tandrel_hardening_flags(hardening_cxxflags CXXFLAGS)
    _tandrel_hardening_flags(hardening_ldflags LDFLAGS)
    # glibc's fortified calls need the optimiser; unoptimised, each file would only warn so.
    foreach(flag IN LISTS hardening_cppflags)
      add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
    endforeach()
    add_compile_options(${hardening_cxxflags})
    add_link_options(${hardening_ldflags})
    # Position-independent executables need no flag: Debian's compilers make them by default
    # (dpkg-buildflags adds none), and Qt asks for -fPIC, which a -fPIE would contradict.
    list(JOIN hardening_cppflags " " cpp)
    list(JOIN hardening_cxxflags " " cxx)
    list(JOIN hardening_ldflags " " ld)
    message(STATUS "Hardening: ${cpp} ${cxx} ${ld}")
  else()
    message(STATUS "No dpkg-buildflags here: built without the distribution's hardening flags")
  endif()
endif()
