#!/usr/bin/env bash
# Builds the .deb from the build tree, unpacks it into a scratch root, plays the game from
# there, and validates the desktop entry and the metainfo where the validators are installed.
# Usage: package_test.sh BUILD_DIR
build=$1
. "$(dirname "$0")/common.sh"

command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb not installed"; exit 0; }
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/pkg" >"$scratch/cpack.txt" 2>&1 ||
  fail "cpack failed: $(tail -20 "$scratch/cpack.txt")"
deb=$(find "$scratch/pkg" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb: $(tail -20 "$scratch/cpack.txt")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for wanted in libsdl2 libsdl2-mixer libsdl2-ttf libepoxy0 libfontconfig1 libsqlite3 fonts-dejavu-core; do
  [[ "$depends" == *"$wanted"* ]] || fail "Depends lacks $wanted: $depends"
done

dpkg -x "$deb" "$scratch/root"
check_layout "$scratch/root/usr"
echo "files: $(dpkg-deb -c "$deb" | grep -vc '/$')"
play_installed "$scratch/root/usr/bin/huebrawl"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/root/usr/share/applications/com.huebrawl.game.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
else
  echo "SKIP: desktop-file-validate not installed (desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/com.huebrawl.game.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
else
  echo "SKIP: appstreamcli not installed (appstream)"
fi
echo "package installs and plays"
