#!/usr/bin/env bash
# Starts the program. Without a display it runs under a virtual X server with a
# window manager, saves a screenshot once the window is shown, closes the window
# and prints the program's exit code.
set -euo pipefail
program=${1:-build/mean}
screenshot=$(dirname "$program")/screenshot.png

here=$(cd "$(dirname "$0")" && pwd)

if [ "${2:-}" != --on-virtual-desktop ]; then
    if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
        exec "$program"
    fi
    # The virtual display and the screenshot need their own packages.
    "$here/install-deps.sh" headless
    # This script again, on a virtual desktop that ends with it.
    exec /usr/bin/python3 "$here/../tests/x11/x11session.py" --screen 1024x768x24 -- \
        "$0" "$program" --on-virtual-desktop
fi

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
