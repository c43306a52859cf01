#!/usr/bin/env bash
# lintian on the package: an error or a warning fails, and so does any hardening tag whatever
# its level, overridden or not (the program is built with the distribution's hardening flags).
#   lintian.sh OUT_DIR
set -euo pipefail
deb=$(ls "$1"/tandrel_*.deb)
status=0
out=$(lintian --fail-on error,warning --display-info --show-overrides --tag-display-limit 0 "$deb") ||
  status=$?
[ -z "$out" ] || echo "$out"
if grep -q ' hardening-' <<<"$out"; then
  echo "FAIL: lintian finds the program without part of the hardening" >&2
  exit 1
fi
exit "$status"
