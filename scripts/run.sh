#!/usr/bin/env bash
# Starts talven3 from an empty directory, so that it talks on the person's own
# persona (~/.local/share/talven3, filled from persona/ the first time) and
# never changes the files in the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
start="$(mktemp -d)"
# rmdir, not rm -r: should the program have written here after all, keep it.
trap 'rmdir "$start" 2>/dev/null || echo "run: files were left in $start"' EXIT
cd "$start"
"$here/build/talven3"
