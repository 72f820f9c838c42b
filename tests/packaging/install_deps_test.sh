#!/usr/bin/env bash
# Runs scripts/install-deps where there is no apt (a PATH holding only what the script itself
# needs): it must fail, and name the packages for each family, the play set apart from the
# tests' set. Usage: install_deps_test.sh SOURCE_DIR
source=$1
. "$(dirname "$0")/common.sh"

mkdir "$scratch/bin"
for tool in bash id env cat; do
  ln -s "$(command -v "$tool")" "$scratch/bin/$tool"
done
run() {
  local status=0
  env -i PATH="$scratch/bin" bash "$source/scripts/install-deps" "$@" >"$scratch/out.txt" 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "install-deps $* without apt exited 0"
}

run play
for family in "Debian, Ubuntu:" "Fedora:" "Arch:"; do
  grep -qF "  $family" "$scratch/out.txt" || fail "play: no $family line: $(cat "$scratch/out.txt")"
done
grep -q "libsdl2-dev" "$scratch/out.txt" || fail "play lacks libsdl2-dev: $(cat "$scratch/out.txt")"
if grep -qE "gtest|xvfb|And for the tests" "$scratch/out.txt"; then
  fail "play names the tests' packages: $(cat "$scratch/out.txt")"
fi

run all
grep -q "^And for the tests:" "$scratch/out.txt" || fail "all: no tests' set: $(cat "$scratch/out.txt")"
# Each test package is listed after the heading, not in the play lines above it.
tests_part=$(sed -n '/^And for the tests:/,$p' "$scratch/out.txt")
play_part=$(sed -n '1,/^And for the tests:/p' "$scratch/out.txt")
for wanted in libgtest-dev gtest-devel xorg-server-xvfb desktop-file-utils; do
  [[ "$tests_part" == *"$wanted"* ]] || fail "all: the tests' set lacks $wanted"
  [[ "$play_part" != *"$wanted"* ]] || fail "all: $wanted is in the play set"
done
echo "install-deps without apt names the packages and fails"
