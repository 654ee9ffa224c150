#!/usr/bin/env bash
# Installs what is missing, builds, and starts the pupil program (./run.sh editor: the editor).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
case "${1:-}" in
  editor) exe="$top/build/veditor" ;;
  "")     exe="$top/build/velmo" ;;
  *)      echo "Usage: ./run.sh [editor]" >&2; exit 2 ;;
esac
if [ ! -x "$exe" ]; then
  echo "Built into build/; $(basename "$exe") is not part of this tree yet."
  exit 0
fi
exec "$exe"
