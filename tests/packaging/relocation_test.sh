#!/usr/bin/env bash
# Installs the build into a prefix, moves the prefix, and plays the moved game: it must find
# its data beside its own binary, with no source or build path compiled in.
# Usage: relocation_test.sh BUILD_DIR SOURCE_DIR
build=$1
source=$2
. "$(dirname "$0")/common.sh"

cmake --install "$build" --prefix "$scratch/first" >/dev/null || fail "cmake --install failed"
mv "$scratch/first" "$scratch/moved"
check_layout "$scratch/moved"
for path in "$source/assets" "$build/generated"; do
  if grep -qF "$path" "$scratch/moved/bin/huebrawl"; then
    fail "the binary holds the path $path"
  fi
done
play_installed "$scratch/moved/bin/huebrawl"

# --assets still wins over the installed data: an empty folder has no gameplay.json.
mkdir "$scratch/empty"
status=0
"$scratch/moved/bin/huebrawl" --headless --assets "$scratch/empty" --script "$scratch/s.txt" \
  >/dev/null 2>"$scratch/err.txt" || status=$?
[ "$status" -eq 1 ] || fail "--assets of an empty folder exited $status, not 1"
grep -qF "$scratch/empty" "$scratch/err.txt" || fail "the message does not name --assets: $(cat "$scratch/err.txt")"
echo "relocated install plays"
