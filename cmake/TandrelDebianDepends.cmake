# The Debian dependencies of the libraries src/libload opens on first use (libmpv, FFmpeg,
# libpulse, libpipewire, libcrypto, libimagequant, giflib, libtesseract). dpkg-shlibdeps cannot see them, since nothing links them; each is named here the
# way dpkg-shlibdeps would: the package that ships the soname and the minimum version of its
# shlibs entry, read from this machine's dpkg database.
find_package(PkgConfig REQUIRED)
find_package(OpenSSL 3 REQUIRED)
pkg_check_modules(TANDREL_DLOPENED REQUIRED mpv libavutil libswscale libswresample libavcodec
  libavformat libavdevice)

# "libavcodec 59": the shlibs entry's library name and soname version.
function(_tandrel_shlibs_depend out library major)
  execute_process(COMMAND dpkg-query -S "*/${library}.so.${major}"
    OUTPUT_VARIABLE owners RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed OR NOT owners MATCHES "^([^:,]+)")
    message(FATAL_ERROR "No installed package ships ${library}.so.${major}")
  endif()
  set(package "${CMAKE_MATCH_1}")
  execute_process(COMMAND dpkg-query --control-show "${package}" shlibs
    OUTPUT_VARIABLE shlibs RESULT_VARIABLE failed ERROR_QUIET)
  set(depend "${package}")
  if(NOT failed)
    string(REPLACE "\n" ";" lines "${shlibs}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^${library} ${major} (.+)$")
        set(depend "${CMAKE_MATCH_1}")
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${depend}" PARENT_SCOPE)
endfunction()

function(_tandrel_major out version)
  string(REGEX MATCH "^[0-9]+" major "${version}")
  set(${out} "${major}" PARENT_SCOPE)
endfunction()

function(tandrel_dlopened_depends out)
  if(NOT CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  find_program(TANDREL_DPKG_QUERY dpkg-query)
  if(NOT TANDREL_DPKG_QUERY)
    message(STATUS "No dpkg here: the Debian package would lack the dependencies of the libraries it opens on first use")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  _tandrel_major(mpv "${TANDREL_DLOPENED_mpv_VERSION}")
  _tandrel_major(crypto "${OPENSSL_VERSION}")
  # The soname versions of libpulse and libpipewire are not their releases': 0 since the start.
  set(pairs "libmpv ${mpv}" "libcrypto ${crypto}" "libpulse 0" "libpipewire-0.3 0"
    "libimagequant 0" "libgif 7" "libtesseract 5")
  foreach(lib avutil swscale swresample avcodec avformat avdevice)
    _tandrel_major(major "${TANDREL_DLOPENED_lib${lib}_VERSION}")
    list(APPEND pairs "lib${lib} ${major}")
  endforeach()
  set(depends "")
  foreach(pair IN LISTS pairs)
    string(REPLACE " " ";" pair "${pair}")
    list(GET pair 0 library)
    list(GET pair 1 major)
    _tandrel_shlibs_depend(depend ${library} ${major})
    list(APPEND depends "${depend}")
  endforeach()
  list(JOIN depends ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()
