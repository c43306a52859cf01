#!/usr/bin/env bash
# Makes the Debian package from the build's install rules into OUT_DIR (apart from the build
# folder's own `cpack`), for the package tests that follow.
#   build_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build_dir=$1 out_dir=$2
rm -rf "$out_dir"
mkdir -p "$out_dir"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out_dir" >"$out_dir/cpack.log" 2>&1 || {
  cat "$out_dir/cpack.log" >&2
  exit 1
}
ls "$out_dir"/tandrel_*.deb
