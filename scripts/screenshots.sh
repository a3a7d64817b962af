#!/usr/bin/env bash
# Takes the pictures of every window in docs/ as a person sees them: on a
# 1280 x 1024 Xvfb screen under a window manager, frames included. JWM shows
# the buttons a window asks for; openbox 3.6 would draw a greyed maximise
# button on every window, whatever it asks.
#
#   scripts/screenshots.sh [build dir]     (needs xvfb and jwm)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
for tool in xvfb-run jwm; do
  command -v "$tool" >/dev/null || {
    echo "screenshots: $tool is missing (apt-get install xvfb jwm)"
    exit 1
  }
done
test -x "$build/tests/shell_tst_screenshots" || {
  echo "screenshots: build $build first"
  exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A home of its own: the About window shows the person's persona as "~/.local/share/talven3".
export HOME="$work" TALVEN_SCREENSHOT_DIR="$PWD/docs" QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  jwm >/dev/null 2>&1 &
  wm=$!
  sleep 1
  status=0
  "$0" -silent || status=$?
  kill $wm
  exit $status' "$PWD/$build/tests/shell_tst_screenshots"
# Twice as large the school window is taller than that screen: a larger one, and the windows draw themselves.
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2560x2400x24" "$PWD/$build/tests/shell_tst_screenshots" -silent
echo "screenshots: docs/*.png"
