# Sourced by the scripts that need a virtual X desktop.
# start_virtual_desktop SCREEN WORK: Xvfb of SCREEN (e.g. 1024x768x24) on a
# display it picks itself, managed by openbox; exports DISPLAY and leaves the
# two process ids in desktop_pids. WORK is a scratch folder of the caller's.
start_virtual_desktop() {
    local screen=$1 work=$2
    desktop_pids=()
    # Xvfb names the display it took on descriptor 3: no race with another
    # X server starting at the same moment.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
        3>"$work/display" >/dev/null 2>&1 &
    desktop_pids+=($!)
    for _ in $(seq 100); do
        grep -q $'\n' "$work/display" 2>/dev/null && break
        sleep 0.1
    done
    export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
    # openbox names itself on the root window before it manages windows; a
    # window mapped in between stays unmapped. Its startup command runs once it is up.
    openbox --sm-disable --startup "touch $work/openbox-ready" >/dev/null 2>&1 &
    desktop_pids+=($!)
    for _ in $(seq 100); do
        [ -e "$work/openbox-ready" ] && break
        sleep 0.1
    done
}
