# Run by `cmake --install` and CPack: the desktop entry and the session-bus service file name
# the installed executable by its absolute path, which only the install knows (CPack installs
# under prefix /usr into its own DESTDIR). A prefix with spaces or quotes stays one argument.

function(tandrel_exec_argument out text)
  if(text MATCHES "[\t\n]")
    message(FATAL_ERROR "The install path cannot hold a tab or a line break: ${text}")
  endif()
  set(quoted "${text}")
  if(text MATCHES "[ \"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" quoted "${quoted}")
    string(REPLACE "\"" "\\\"" quoted "${quoted}")
    string(REPLACE "`" "\\`" quoted "${quoted}")
    string(REPLACE "$" "\\$" quoted "${quoted}")
    set(quoted "\"${quoted}\"")
  endif()
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

set(bindir "${TANDREL_INSTALL_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(datadir "${TANDREL_INSTALL_DATADIR}")
if(NOT IS_ABSOLUTE "${datadir}")
  set(datadir "${CMAKE_INSTALL_PREFIX}/${datadir}")
endif()
set(executable "${bindir}/tandrel")

# D-Bus reads Exec like a shell word list; a desktop entry adds "%%" and the string escapes.
tandrel_exec_argument(TANDREL_DBUS_EXEC "${executable}")
string(REPLACE "\\" "\\\\" TANDREL_EXEC "${TANDREL_DBUS_EXEC}")
string(REPLACE "%" "%%" TANDREL_EXEC "${TANDREL_EXEC}")
string(REPLACE "\\" "\\\\" TANDREL_TRY_EXEC "${executable}")

# One folder per destination, so that two installs at once never hand each other their files.
string(MD5 key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(out "${TANDREL_PACKAGING_BINARY_DIR}/install-time/${key}")
configure_file("${TANDREL_PACKAGING_SOURCE_DIR}/desktop-entry.desktop.in"
  "${out}/${TANDREL_APP_ID}.desktop" @ONLY)
configure_file("${TANDREL_PACKAGING_SOURCE_DIR}/dbus-service.service.in"
  "${out}/${TANDREL_APP_ID}.service" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${out}/${TANDREL_APP_ID}.desktop")
file(INSTALL DESTINATION "${datadir}/dbus-1/services" TYPE FILE FILES "${out}/${TANDREL_APP_ID}.service")
