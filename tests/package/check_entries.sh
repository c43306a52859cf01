#!/usr/bin/env bash
# Checks an installed copy of the program under ROOT (a DESTDIR or an unpacked package) with the
# given PREFIX: the desktop entry and the metainfo pass their validators, every file they (and
# the session-bus service file) name is there, and the installed executable runs.
#   check_entries.sh ROOT PREFIX EXEC_WORD SOURCE_DIR
# EXEC_WORD is the executable as the Exec lines must spell it (quoted where the prefix needs it).
set -euo pipefail
root=$1 prefix=$2 exec_word=$3 source_dir=$4
id=app.tandrel.Desktop
share="$root$prefix/share"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need_file() { [ -f "$1" ] || fail "missing $1${2:+ ($2)}"; }
# The value of KEY in the [Desktop Entry] group of FILE.
entry_value() { sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$2"'=//p}' "$1"; }

# The distribution's own validator passes the entry as it is: no error, and no warning either.
validate_desktop() {
  local out
  if ! out=$(desktop-file-validate "$1" 2>&1) || grep -qE ': (error|warning): ' <<<"$out"; then
    echo "$out" >&2
    return 1
  fi
}

desktop="$share/applications/$id.desktop"
need_file "$desktop"
validate_desktop "$desktop" || fail "desktop-file-validate $desktop"

# Every Exec (the entry's and each action's) starts the installed executable.
try_exec=$(entry_value "$desktop" TryExec)
need_file "$root$try_exec" "TryExec"
[ "$try_exec" = "$prefix/bin/tandrel" ] || fail "TryExec is $try_exec"
[ -x "$root$try_exec" ] || fail "$try_exec is not executable"
exec_lines=$(grep -c '^Exec=' "$desktop" || true)
[ "$exec_lines" = 5 ] || fail "$exec_lines Exec lines, not 5"
while IFS= read -r line; do
  case "$line" in
    "Exec=$exec_word" | "Exec=$exec_word "*) ;;
    *) fail "$line does not start $exec_word" ;;
  esac
done < <(grep '^Exec=' "$desktop")
for action in "capture region" "capture window" "capture screen" "record screen"; do
  grep -qxF "Exec=$exec_word $action" "$desktop" || fail "no action runs '$action'"
done

# The icon in the theme: scalable and every fixed size, each PNG as large as its folder says.
icon=$(entry_value "$desktop" Icon)
[ "$icon" = "$id" ] || fail "Icon is $icon"
need_file "$share/icons/hicolor/scalable/apps/$icon.svg"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
  need_file "$png"
  [ -f "$png" ] && { file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not $size x $size"; }
done

metainfo="$share/metainfo/$id.metainfo.xml"
need_file "$metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
xpath() { xmllint --xpath "$1" "$metainfo"; }
[ "$(xpath 'string(/component/id)')" = "$id" ] || fail "metainfo id"
need_file "$share/applications/$(xpath 'string(//launchable[@type="desktop-id"])')" "launchable"
need_file "$share/icons/hicolor/scalable/apps/$(xpath 'string(//icon[@type="stock"])').svg" "metainfo icon"
need_file "$root$prefix/bin/$(xpath 'string(//provides/binary)')" "provided binary"

# The bus name the metainfo provides is started by the service file, with the installed executable.
bus_name=$(xpath 'string(//provides/dbus[@type="user"])')
service="$share/dbus-1/services/$bus_name.service"
need_file "$service"
grep -qxF "Name=$bus_name" "$service" || fail "$service does not name $bus_name"
[ "$bus_name" = "$id" ] || fail "bus name $bus_name"
dbus_exec=$(sed -n 's/^Exec=//p' "$service")
# D-Bus reads the quoting of a desktop entry without its string escapes.
[ "$dbus_exec" = "${exec_word//\\\\/\\} --hidden" ] || fail "service Exec is $dbus_exec"

# The screenshots are ours, kept in the tree at the sizes the metainfo states.
count=$(xpath 'count(//screenshot/image)')
[ "$count" -ge 1 ] || fail "no screenshots"
for i in $(seq 1 "$count"); do
  url=$(xpath "string((//screenshot/image)[$i])")
  width=$(xpath "string((//screenshot/image)[$i]/@width)")
  height=$(xpath "string((//screenshot/image)[$i]/@height)")
  shot="$source_dir/assets/screenshots/${url##*/}"
  need_file "$shot" "screenshot $url"
  [ -f "$shot" ] && { file "$shot" | grep -q "PNG image data, $width x $height," || fail "$shot is not $width x $height"; }
done

# The installed executable runs, and the version it states is the newest release everywhere.
version_line=$("$root$prefix/bin/tandrel" --version) || fail "tandrel --version failed"
version=${version_line#Tandrel }
[ -n "$version" ] && [ "$version_line" = "Tandrel $version" ] || fail "version line '$version_line'"
[ "$(xpath 'string(//releases/release[1]/@version)')" = "$version" ] || fail "newest release in the metainfo is not $version"
changelog="$share/doc/tandrel/changelog.gz"
need_file "$changelog"
need_file "$share/doc/tandrel/copyright"
need_file "$share/man/man1/tandrel.1.gz"
[ -f "$changelog" ] && { zcat "$changelog" | head -n 1 | grep -qF "tandrel ($version)" || fail "changelog does not begin with $version"; }

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all entries of $root$prefix check out"
