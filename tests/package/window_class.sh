#!/usr/bin/env bash
# The program's window carries the class its desktop entry names in StartupWMClass, so that a
# dock puts the running window under the menu entry's icon. Started with --hidden on a screen
# without a tray (as here), the window shows all the same: nothing else could bring it up.
#   window_class.sh TANDREL_EXECUTABLE DESKTOP_ENTRY_TEMPLATE
set -euo pipefail
exe=$1 entry=$2
expected=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$expected" ] || { echo "FAIL: $entry names no StartupWMClass" >&2; exit 1; }
docs=$(mktemp -d)
pid=
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi; rm -rf "$docs"' EXIT

for args in "" "--hidden"; do
  # Nothing answers on port 9: the sign-in screen shows and waits.
  TANDREL_DOCUMENTS_DIR="$docs" TANDREL_API_ORIGIN=http://127.0.0.1:9 "$exe" $args >"$docs/out.log" 2>&1 &
  pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) || {
    echo "FAIL: no window of the program appeared (arguments: '$args')" >&2
    cat "$docs/out.log" >&2
    exit 1
  }
  # WM_CLASS(STRING) = "instance", "class"
  wm_class=$(xprop -id "$window" WM_CLASS)
  class=$(sed -n 's/.*", "\(.*\)"$/\1/p' <<<"$wm_class")
  if [ "$class" != "$expected" ]; then
    echo "FAIL: the window's class is '$class' ($wm_class), the entry says '$expected'" >&2
    exit 1
  fi
  echo "arguments '$args': window $window, $wm_class"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
done
