#!/bin/sh
# Runs a program on the X display of the environment under the window manager openbox, as a user
# meets the window: the manager places, activates and focuses the windows. Usage:
#   xvfb-run -a tests/with_window_manager.sh PROGRAM [ARGS...]
# The program's exit status is this script's. Without openbox the program runs on the bare
# display (and says so on stderr).
if ! command -v openbox >/dev/null 2>&1; then
  echo "with_window_manager: openbox is not installed; running without a window manager" >&2
  exec "$@"
fi
ready=$(mktemp -u "${TMPDIR:-/tmp}/openbox-ready.XXXXXX")
# openbox runs the start-up command once it manages the screen.
openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
waited=0
while [ ! -e "$ready" ] && [ "$waited" -lt 100 ] && kill -0 "$wm" 2>/dev/null; do
  sleep 0.1
  waited=$((waited + 1))
done
if [ ! -e "$ready" ]; then
  echo "with_window_manager: openbox did not start; running without a window manager" >&2
fi
rm -f "$ready"
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
