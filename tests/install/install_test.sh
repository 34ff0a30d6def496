#!/usr/bin/env bash
# Installs the built program into a temporary prefix as `./dev install` does
# and checks what a desktop needs: a valid menu entry, its icon, and a program
# that starts and reads the installed assets (not the build tree's).
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/playnest.desktop"
desktop-file-validate "$entry"
grep -q '^Exec=playnest$' "$entry"
test -s "$prefix/share/pixmaps/playnest.png"
test -x "$prefix/bin/playnest"

unset PLAYNEST_ASSETS PLAYNEST_GENERATED
"$prefix/bin/playnest" --help | grep -q -- '--kiosk'
"$prefix/bin/playnest" check >/dev/null

# A broken scene placed among the installed assets is seen: the installed copy is the one read.
printf '{"objects": [{"name": "x", "components": [{"type": "NoSuchClass"}]}]}\n' \
  >"$prefix/share/playnest/assets/scenes/BrokenOnPurpose.json"
if "$prefix/bin/playnest" check >/dev/null 2>&1; then
  echo "the installed program did not read its installed assets" >&2
  exit 1
fi
echo "installed and validated under $prefix"
