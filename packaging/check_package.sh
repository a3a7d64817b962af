#!/usr/bin/env bash
# Installs the build into a temporary root and checks what lands there, builds
# the Debian package and inspects it, then unpacks it and starts both programs
# the way their desktop entries do, for a person who has never run them.
#
#   check_package.sh <build dir> <source dir> [cmake] [cpack]
#
# Needs no network and no display. Exits 77 (skipped) when a tool is missing.
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
cmake="${3:-cmake}"
cpack="${4:-cpack}"

skip() {
  echo "SKIP: $*"
  exit 77
}
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in "$cmake" "$cpack" desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps diff; do
  command -v "$tool" >/dev/null || skip "$tool is missing; scripts/setup.sh installs it"
done
for program in talven3 school talven-chat; do
  [ -x "$build/$program" ] || skip "$build/$program is not built"
done

work="$(mktemp -d)"
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

apps=(ru.talven.talven3 ru.talven.school)

# Checks an installed tree below $1/usr: files, desktop entries, icons, metainfo.
check_tree() {
  local usr="$1/usr" what="$2"
  for program in talven3 school talven-chat; do
    [ -x "$usr/bin/$program" ] || fail "$what: usr/bin/$program missing or not executable"
  done
  [ -f "$usr/share/man/man1/talven-chat.1" ] || fail "$what: the talven-chat manual page is missing"
  if ! diff -r -x '*.tmp' -x temp.tv3 "$source/persona" "$usr/share/talven3/persona" >"$work/persona.diff"; then
    fail "$what: the installed persona differs from persona/:"
    cat "$work/persona.diff"
  fi
  for id in "${apps[@]}"; do
    local entry="$usr/share/applications/$id.desktop"
    if [ ! -f "$entry" ]; then
      fail "$what: $id.desktop missing"
      continue
    fi
    desktop-file-validate "$entry" || fail "$what: desktop-file-validate rejects $id.desktop"
    grep -q '^Name\[ru\]=' "$entry" && grep -q '^Comment\[ru\]=' "$entry" ||
      fail "$what: $id.desktop has no Russian name or comment"
    local icon exec
    icon="$(sed -n 's/^Icon=//p' "$entry")"
    exec="$(sed -n 's/^Exec=//p' "$entry")"
    [ -x "$usr/bin/$exec" ] || fail "$what: $id.desktop starts '$exec', which is not installed"
    for size in 16x16 32x32 48x48 64x64 128x128; do
      [ -f "$usr/share/icons/hicolor/$size/apps/$icon.png" ] || fail "$what: icon $icon missing at $size"
    done
    [ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$what: scalable icon $icon missing"
  done
  [ -f "$usr/share/doc/talven3/copyright" ] || fail "$what: the copyright file is missing"
  local metainfo="$usr/share/metainfo/ru.talven.talven3.metainfo.xml"
  if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" || fail "$what: appstreamcli rejects the metainfo"
    grep -q '<project_license>GPL-3.0-or-later AND CC-BY-SA-4.0</project_license>' "$metainfo" ||
      fail "$what: the metainfo does not give the code's and the persona's licences"
  else
    fail "$what: metainfo missing"
  fi
}

echo "== cmake --install into a temporary root"
DESTDIR="$work/root" "$cmake" --install "$build" --prefix /usr >"$work/install.log" || {
  cat "$work/install.log"
  fail "cmake --install failed"
}
check_tree "$work/root" "install"

echo "== cpack -G DEB"
if "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1; then
  deb="$(ls "$work"/deb/*.deb 2>/dev/null | head -n 1)"
else
  cat "$work/cpack.log"
  deb=""
fi
if [ -z "$deb" ]; then
  fail "cpack built no .deb"
else
  echo "built $(basename "$deb")"
  dpkg-deb -I "$deb" >"$work/info"
  grep -E '^ (Package|Version|Architecture|Depends|Recommends|Section|Installed-Size):' "$work/info"
  depends="$(sed -n 's/^ Depends: //p' "$work/info")"
  for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ "$depends" == *"$lib "* || "$depends" == *"$lib," || "$depends" == *"$lib" ]] ||
      fail "the package does not depend on $lib"
  done
  recommends="$(sed -n 's/^ Recommends: //p' "$work/info")"
  [[ "$recommends" == *qt6-translations-l10n* ]] || fail "the package does not recommend qt6-translations-l10n"
  dpkg-deb -c "$deb" >"$work/contents"
  for path in ./usr/bin/talven3 ./usr/bin/school ./usr/bin/talven-chat ./usr/share/talven3/persona/Person/ \
    ./usr/share/applications/ru.talven.talven3.desktop ./usr/share/metainfo/ru.talven.talven3.metainfo.xml \
    ./usr/share/doc/talven3/copyright; do
    grep -q " $path\$" "$work/contents" || fail "the package lacks $path"
  done
  if grep -v ' ./usr/' "$work/contents" | grep -v ' ./$'; then
    fail "the package puts files outside /usr"
  fi
  grep -E '\.(tmp)$|temp\.tv3$' "$work/contents" && fail "the package holds work files"

  dpkg-deb -x "$deb" "$work/clean"
  check_tree "$work/clean" "package"

  # The first start copies the bundle beside the executable into the person's
  # own directory; a marker tells that copy from the one in the source tree.
  bundle="$work/clean/usr/share/talven3/persona"
  printf 'installed\r\n' >"$bundle/Person/marker.tv3"
  home="$work/home"
  mkdir -p "$home"
  own="$(realpath -m "$home/.local/share/talven3")"
  for id in "${apps[@]}"; do
    entry="$work/clean/usr/share/applications/$id.desktop"
    exec="$(sed -n 's/^Exec=//p' "$entry")"
    dir="$(sed -n 's/^Path=//p' "$entry")"
    echo "== starting '$exec' in '${dir:-$home}' as its desktop entry does"
    (
      cd "${dir:-$home}"
      exec env -i HOME="$home" PATH="$work/clean/usr/bin:/usr/bin:/bin" QT_QPA_PLATFORM=offscreen \
        "$exec" >"$work/$exec.log" 2>&1
    ) &
    pid=$!
    pids+=("$pid")
    entered=""
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      if [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$own" ]; then
        entered=yes
        break
      fi
      sleep 0.1
    done
    sleep 1
    if ! kill -0 "$pid" 2>/dev/null; then
      fail "$exec ended on its own at start:"
      cat "$work/$exec.log"
    elif [ -z "$entered" ]; then
      fail "$exec did not work in $own (its directory: $(readlink "/proc/$pid/cwd"))"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -f "$own/Person/marker.tv3" ] || fail "the person's persona was not copied from the installed bundle"

  # The terminal program: Qt Core only, on the same persona, a line in and an answer out.
  chat="$work/clean/usr/bin/talven-chat"
  if ldd "$chat" | grep -qE 'libQt6(Gui|Widgets)'; then
    fail "talven-chat links Qt Gui or Widgets"
  fi
  echo "== talven-chat on the person's persona"
  if answer="$(cd "$home" && printf 'Привет!\n' | env -i HOME="$home" PATH="$work/clean/usr/bin:/usr/bin:/bin" \
    LANG=C.UTF-8 talven-chat --seed 1 2>"$work/chat.log")"; then
    echo "$answer"
    [[ "$answer" == TALVEN* ]] || fail "talven-chat answered '$answer'"
  else
    fail "talven-chat failed:"
    cat "$work/chat.log"
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "install, desktop entries, metainfo and package: all good"
