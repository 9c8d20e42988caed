#!/usr/bin/env bash
# Runs a Windows program under Wine, headless, in the prefix given first:
#   wine_run.sh PREFIX PROGRAM.exe [ARGS...]
#   wine_run.sh PREFIX --start   makes the prefix if needed and keeps one wineserver running
#   wine_run.sh PREFIX --stop    ends that wineserver
# A machine where Wine cannot start fails the run with the reason.
set -u
export WINEPREFIX=$1
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

fail() {
  echo "Wine cannot start: $*" >&2
  exit 1
}
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver64
[[ -x $wine ]] || wine=$(command -v wine64) || fail "no wine64 (Debian package wine64, see scripts/setup.sh)"
[[ -x $server ]] || server=$(command -v wineserver) || fail "no wineserver (Debian package wine64)"

case "${1:-}" in
--start)
  mkdir -p "$WINEPREFIX" || fail "cannot make the prefix $WINEPREFIX"
  # Kept for a minute after its last program: the test programs start one after another. Its
  # output goes nowhere, or CTest would wait for the server to close this test's pipe.
  "$server" -p60 </dev/null >/dev/null 2>&1 || fail "wineserver did not start"
  "$wine" wineboot.exe --init </dev/null >/dev/null 2>&1 || fail "wineboot failed in $WINEPREFIX"
  exit 0
  ;;
--stop)
  "$server" -k 2>/dev/null
  exit 0
  ;;
esac
exec "$wine" "$@"
