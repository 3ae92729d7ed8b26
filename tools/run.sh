#!/usr/bin/env bash
# Starts the program. Without a display it runs under a virtual X server with a
# window manager, saves a screenshot once the window is shown, closes the window
# and prints the program's exit code.
set -euo pipefail
program=${1:-build/mean}
screenshot=$(dirname "$program")/screenshot.png

if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
    exec "$program"
fi

# The virtual display and the screenshot need their own packages.
"$(dirname "$0")/install-deps.sh" headless

# Xvfb picks a free display itself and names it on descriptor 3: no race
# with another X server starting at the same moment.
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
window_manager_pid=
trap 'kill $window_manager_pid $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    grep -q $'\n' "$work/display" 2>/dev/null && break
    sleep 0.1
done
export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
# openbox runs its startup command once it manages windows.
openbox --sm-disable --startup "touch $work/openbox-ready" >/dev/null 2>&1 &
window_manager_pid=$!
for _ in $(seq 100); do
    [ -e "$work/openbox-ready" ] && break
    sleep 0.1
done

"$program" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
sleep 1.5
import -window root "$screenshot"
echo "screenshot: $screenshot"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
set +e
wait "$program_pid"
status=$?
set -e
echo "exit code: $status"
exit "$status"
