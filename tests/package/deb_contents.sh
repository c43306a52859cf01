#!/usr/bin/env bash
# The package unpacked into a scratch root: its control fields, then the installed program and
# every file its entries name.
#   deb_contents.sh OUT_DIR SOURCE_DIR
set -euo pipefail
out_dir=$1 source_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
deb=$(ls "$out_dir"/tandrel_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
field() { dpkg-deb --field "$deb" "$1"; }
depends=$(field Depends)
# Worked out from what the executable links ...
for package in libqt6widgets6 libqt6network6 libstdc++6 libc6; do
  grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done
# ... and named for what it opens on first use.
for package in libmpv2 libavcodec59 libavformat59 libavdevice59 libswscale6 libavutil57 libssl3 \
    libtesseract5; do
  grep -q "\b$package (>= [^)]*)" <<<"$depends" || fail "Depends lacks a versioned $package: $depends"
done
recommends=$(field Recommends)
grep -q gnome-keyring <<<"$recommends" || fail "Recommends lacks a Secret Service provider"
grep -q "\btesseract-ocr-eng\b" <<<"$recommends" || fail "Recommends lacks English text data"
# Qt loads its plugins itself, so no library names them: the package that ships each plugin here
# stands in the field, Wayland's among the recommended (an X11 desktop needs none of it).
while read -r plugin name; do
  owner=$(dpkg-query -S "*/qt6/plugins/$plugin" 2>/dev/null | sed -n '1s/:.*//p') || true
  [ -n "$owner" ] || { fail "no installed package ships Qt's $plugin"; continue; }
  grep -q "\(^\|, \)$owner\( \|,\|$\)" <<<"$(field "$name")" || fail "$name lacks $owner (Qt's $plugin)"
done <<'PLUGINS'
platforms/libqwayland-generic.so Recommends
imageformats/libqwebp.so Depends
PLUGINS
[ -n "$(field Description)" ] || fail "no Description"

dpkg-deb -x "$deb" "$scratch/root"
# Nothing outside /usr, and no file of the build left in it.
outside=$(find "$scratch/root" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "files outside /usr: $outside"
file "$scratch/root/usr/bin/tandrel" | grep -q ', stripped' || fail "the executable is not stripped"

"$here/check_entries.sh" "$scratch/root" /usr /usr/bin/tandrel "$source_dir" || fail "entries"
[ "$failures" -eq 0 ] || exit 1
