#!/bin/sh
# Runs a program on the X display of the environment under the window manager openbox, as a user
# meets the window: the manager places, activates and focuses the windows. Usage:
#   xvfb-run -a tests/with_window_manager.sh PROGRAM [ARGS...]
# The program's exit status is this script's. Without openbox the program runs on the bare
# display (and says so on stderr), unless ZELVART_REQUIRE_WINDOW_TESTS is set (continuous
# integration): then a missing window manager fails the run.
without_manager() {
  if [ -n "${ZELVART_REQUIRE_WINDOW_TESTS:-}" ]; then
    echo "with_window_manager: $1, and ZELVART_REQUIRE_WINDOW_TESTS asks for one" >&2
    exit 1
  fi
  echo "with_window_manager: $1; running without a window manager" >&2
}
if ! command -v openbox >/dev/null 2>&1; then
  without_manager "openbox is not installed"
  exec "$@"
fi
ready=$(mktemp -u "${TMPDIR:-/tmp}/openbox-ready.XXXXXX")
# openbox runs the start-up command once it manages the screen.
openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
waited=0
while [ ! -e "$ready" ] && [ "$waited" -lt 300 ] && kill -0 "$wm" 2>/dev/null; do
  sleep 0.1
  waited=$((waited + 1))
done
if [ ! -e "$ready" ]; then
  kill "$wm" 2>/dev/null
  without_manager "openbox did not start"
fi
rm -f "$ready"
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
