#!/usr/bin/env bash
# `cmake --install` under a prefix of its own, into a DESTDIR: everything lands below the prefix
# and the entries name the executable there, quoted, since the prefix holds a space and a "$".
#   install_layout.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=$1 source_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

prefix='/opt/Tandrel $beta'
DESTDIR="$scratch/root" cmake --install "$build_dir" --prefix "$prefix" >/dev/null

# Nothing outside the prefix.
outside=$(find "$scratch/root" -mindepth 1 -maxdepth 2 ! -path "$scratch/root/opt" ! -path "$scratch/root$prefix")
if [ -n "$outside" ]; then
  echo "FAIL: installed outside the prefix: $outside" >&2
  exit 1
fi
# Quoted, with "$" escaped by a backslash that the string escapes then double.
"$here/check_entries.sh" "$scratch/root" "$prefix" '"/opt/Tandrel \\$beta/bin/tandrel"' "$source_dir"
