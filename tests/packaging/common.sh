# Shared by the install tests: a scratch folder removed at exit, failure reporting, and a
# short headless run of an installed game.
set -euo pipefail

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Plays 30 frames headless with the binary given and checks the dump and that every
# generated sound was found (a missing clip is logged by name).
play_installed() {
  local binary=$1
  printf 'frames 30\ndump\n' >"$scratch/s.txt"
  local status=0
  "$binary" --headless --seed 7 --data-dir "$scratch/data" --script "$scratch/s.txt" \
    >"$scratch/out.json" 2>"$scratch/err.txt" || status=$?
  [ "$status" -eq 0 ] || fail "$binary exited $status: $(cat "$scratch/err.txt")"
  grep -q '"frame":30' "$scratch/out.json" || fail "no dump of frame 30: $(head -c 300 "$scratch/out.json")"
  if grep -q "no sound resource" "$scratch/err.txt"; then
    fail "the installed game did not find its sounds: $(grep -m1 "no sound resource" "$scratch/err.txt")"
  fi
}

# The files every install holds, under the prefix given.
check_layout() {
  local prefix=$1
  local f
  for f in bin/huebrawl share/huebrawl/assets/gameplay.json share/huebrawl/assets/maps/index.json \
    share/huebrawl/sounds/btn_click.wav share/applications/com.huebrawl.game.desktop \
    share/metainfo/com.huebrawl.game.metainfo.xml share/man/man6/huebrawl.6 \
    share/doc/huebrawl/README.md share/doc/huebrawl/LICENSE share/doc/huebrawl/copyright \
    share/doc/huebrawl/automation.md \
    share/icons/hicolor/scalable/apps/huebrawl.svg; do
    [ -f "$prefix/$f" ] || fail "missing $f under $prefix"
  done
  for size in 64 128 256 512; do
    f=share/icons/hicolor/${size}x${size}/apps/huebrawl.png
    [ -f "$prefix/$f" ] || fail "missing $f under $prefix"
  done
}
