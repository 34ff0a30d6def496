#!/usr/bin/env bash
# Installs the built program into a temporary prefix as `./dev install` does
# and checks what a desktop needs: a valid menu entry, its icon, and a program
# that starts and reads the installed assets (not the build tree's).
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

# Quiet: a few thousand files are no news one by one.
lines="$(cmake --install "$build" --prefix "$prefix" | wc -l)"
if [ "$lines" -gt 10 ]; then
  echo "installing printed $lines lines" >&2
  exit 1
fi

entry="$prefix/share/applications/playnest.desktop"
desktop-file-validate "$entry"
grep -q '^Exec=playnest$' "$entry"
test -s "$prefix/share/pixmaps/playnest.png"
# Where a menu's icon theme looks, at the size the folder says.
icon="$prefix/share/icons/hicolor/256x256/apps/playnest.png"
test -s "$icon"
# The PNG header's width and height (big-endian, bytes 16 to 23): 256 and 256.
[ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" = " 0 0 1 0 0 0 1 0" ]
test -s "$prefix/share/doc/playnest/copyright"
grep -q '^Upstream-Name: playnest' "$prefix/share/doc/playnest/copyright"
test -x "$prefix/bin/playnest"

unset PLAYNEST_ASSETS PLAYNEST_GENERATED
"$prefix/bin/playnest" --help | grep -q -- '--kiosk'
"$prefix/bin/playnest" check >/dev/null

# The installed program opens its window (SDL's dummy video driver: no display
# needed) and its hub; it is ended once its log says so. The loop only bounds
# how long a broken program is waited for.
data="$prefix/data"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/playnest" --data-dir "$data" --mute --seed 1 &
pid=$!
started=no
for _ in $(seq 1 1200); do
  if grep -q '^.*Scene loaded: MenuScene' "$data/playnest.log" 2>/dev/null; then started=yes; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ "$started" != yes ]; then
  echo "the installed program did not open its hub; its log:" >&2
  cat "$data/playnest.log" >&2 2>/dev/null || true
  exit 1
fi

# A broken scene placed among the installed assets is seen: the installed copy is the one read.
printf '{"objects": [{"name": "x", "components": [{"type": "NoSuchClass"}]}]}\n' \
  >"$prefix/share/playnest/assets/scenes/BrokenOnPurpose.json"
if "$prefix/bin/playnest" check >/dev/null 2>&1; then
  echo "the installed program did not read its installed assets" >&2
  exit 1
fi
echo "installed and validated under $prefix"
