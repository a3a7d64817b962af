#!/usr/bin/env bash
# Starts talven3 on a working copy of the bundled persona, so that talking
# never changes the files in the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="${TALVEN_RUN_DIR:-$here/build/run-persona}"
if [ ! -d "$work/Person" ]; then
  mkdir -p "$work"
  cp -r "$here/persona/." "$work/"
fi
cd "$work"
exec "$here/build/talven3"
