#!/usr/bin/env bash
# shellcheck disable=SC2317  # cleanup and what it calls run from the EXIT trap
# Runs a desktop test: a private X server (Xvfb), a private D-Bus session whose accessibility bus
# is started on demand, the program under test with Qt's accessibility switched on, and a Python
# script that drives the program with real X input events and reads it through AT-SPI.
#
#   run_in_x_server.sh [--python INTERPRETER] [--timeout SECONDS] SCRIPT PROGRAM [ARGUMENT...]
#
# The exit status is the script's. 77 means "skipped": there is no Xvfb on this machine. The X
# server, the bus and the program are ended on every path, including when the script fails or
# this wrapper is interrupted.
#
# The script finds, in its environment, DESKTOP_PROGRAM_PID (the program's process id) and
# DESKTOP_PROGRAM_STATUS (a file that holds the program's exit status once it has ended), and
# this directory on PYTHONPATH so it can import the helpers in desktop.py.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
self="$here/$(basename "${BASH_SOURCE[0]}")"
python=/usr/bin/python3
limit=120

usage() {
    echo "usage: $0 [--python INTERPRETER] [--timeout SECONDS] SCRIPT PROGRAM [ARGUMENT...]" >&2
    exit 2
}

# The part that runs inside the private D-Bus session: the program and the script.
if [ "${1:-}" = "--inside-session" ]; then
    shift
    work="$1" python="$2" limit="$3" script="$4"
    shift 4
    status_file="$work/program.status"
    # In a build with AddressSanitizer, strict string checks take every strndup() for a strlen():
    # libxkbcommon-x11, which Qt's X platform uses to read the keyboard map, copies names out of
    # X replies with strndup() on bytes that are not zero-terminated (names of length 0 at the end
    # of a reply), which is correct C but aborts the program before its first window. The other
    # checks, and the leak check at exit, stay as the caller set them.
    asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0"
    # The program runs under a small monitor that records its exit status for the script, which
    # is not its parent and could not learn it otherwise.
    (
        env -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
            -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING -u QT_STYLE_OVERRIDE \
            -u QT_ACCESSIBILITY_DISABLED \
            QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 \
            ASAN_OPTIONS="$asan_options" \
            "$@" >&8 2>&9 &
        echo $! >"$work/program.pid"
        wait $!
        echo $? >"$status_file.tmp" && mv "$status_file.tmp" "$status_file"
    ) &
    monitor=$!
    for _ in $(seq 100); do
        [ -s "$work/program.pid" ] && break
        sleep 0.05
    done
    program_pid="$(cat "$work/program.pid" 2>/dev/null)"
    if [ -z "$program_pid" ]; then
        echo "run_in_x_server: the program did not start: $*" >&9
        exit 1
    fi

    DESKTOP_PROGRAM_PID="$program_pid" DESKTOP_PROGRAM_STATUS="$status_file" \
        PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}" PYTHONDONTWRITEBYTECODE=1 \
        timeout --foreground --kill-after=5 "$limit" "$python" "$script" >&8 2>&9
    status=$?
    [ $status -eq 124 ] && echo "run_in_x_server: the script ran longer than $limit s" >&9

    # A program still running after the script ended is a failure the script has already
    # reported (or it never asked); end it so the session can close.
    if [ ! -e "$status_file" ]; then
        kill -TERM "$program_pid" 2>/dev/null
        for _ in $(seq 50); do
            [ -e "$status_file" ] && break
            sleep 0.1
        done
        kill -KILL "$program_pid" 2>/dev/null
    fi
    wait "$monitor" 2>/dev/null
    exit $status
fi

while [ $# -gt 0 ]; do
    case "$1" in
        --python) [ $# -ge 2 ] || usage; python="$2"; shift 2 ;;
        --timeout) [ $# -ge 2 ] || usage; limit="$2"; shift 2 ;;
        --) shift; break ;;
        -*) usage ;;
        *) break ;;
    esac
done
[ $# -ge 2 ] || usage
script="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift

if ! command -v Xvfb >/dev/null; then
    echo "run_in_x_server: Xvfb is not installed (Debian package xvfb, see scripts/bootstrap): skipped" >&2
    exit 77
fi
missing=()
for tool in xauth xdotool xclip dbus-run-session dbus-daemon; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=("at-spi-bus-launcher (at-spi2-core)")
if [ ${#missing[@]} -gt 0 ]; then
    echo "run_in_x_server: missing ${missing[*]}: run scripts/bootstrap" >&2
    exit 1
fi
if ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null; then
    echo "run_in_x_server: $python cannot import gi.repository.Atspi (python3-gi, gir1.2-atspi-2.0): run scripts/bootstrap" >&2
    exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/quillon-desktop.XXXXXX")" || exit 1
xvfb_pid=""
session_pid=""

# Whether a process group has members still running. Members that ended but that no one has
# reaped yet do not count: where process 1 does not reap orphans they stay forever.
group_alive() {
    ps -eo pgid=,stat= | awk -v g="$1" '$1 == g && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}

cleanup() {
    local program_pid
    program_pid="$(cat "$work/program.pid" 2>/dev/null)"
    if [ -n "$program_pid" ] && [ ! -e "$work/program.status" ]; then
        kill -KILL "$program_pid" 2>/dev/null
    fi
    # Everything in the session (the bus daemons, the accessibility bus and registry, the
    # script) is in the process group that setsid made for it, whose id is the session's pid;
    # some of them outlive dbus-run-session, which does not wait for its daemon.
    if [ -n "$session_pid" ]; then
        kill -TERM -- "-$session_pid" 2>/dev/null
        for _ in $(seq 20); do
            group_alive "$session_pid" || break
            sleep 0.1
        done
        group_alive "$session_pid" && kill -KILL -- "-$session_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The X server only lets in clients with this run's cookie. The server reads the cookie from its
# own file without regard to the display number, which is not known before it starts.
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
: >"$work/server.auth" && xauth -q -f "$work/server.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie" || exit 1

# Xvfb picks a free display number itself and writes it to the pipe once it accepts clients,
# so tests running side by side each get their own server without guessing numbers. -noreset:
# by default the server resets when its last client leaves, and the accessibility bus launcher
# and the script connect briefly before the program does; a program connecting during that
# reset is turned away ("could not connect to display").
mkfifo "$work/displayfd" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset -auth "$work/server.auth" \
    3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 30 display <"$work/displayfd"
if [ -z "$display" ]; then
    echo "run_in_x_server: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
export XAUTHORITY="$work/client.auth"
: >"$XAUTHORITY" && xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie" || exit 1
echo "run_in_x_server: Xvfb on display $DISPLAY" >&2

# A runtime directory of this run's own, for the accessibility bus's socket and Qt's files.
mkdir -m 700 "$work/runtime" || exit 1
export XDG_RUNTIME_DIR="$work/runtime"
# Settings of this run's own too: a program that keeps its last state (the workbench) starts from
# none, and leaves nothing in the home of whoever ran the tests.
mkdir -m 700 "$work/config" || exit 1
export XDG_CONFIG_HOME="$work/config"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY

# dbus-run-session gives the run its own session bus, on which at-spi-bus-launcher is started
# when the program or the script first asks for the accessibility bus. What the bus daemons say
# goes to a log, shown only when the test fails; the program and the script write to this
# wrapper's own output through descriptors 8 and 9.
exec 8>&1 9>&2
setsid dbus-run-session -- "$BASH" "$self" --inside-session "$work" "$python" "$limit" "$script" "$@" \
    >"$work/session.log" 2>&1 &
session_pid=$!
wait "$session_pid"
status=$?
if [ $status -ne 0 ]; then
    echo "run_in_x_server: the session's daemons said:" >&2
    sed 's/^/    /' "$work/session.log" >&2
fi
exit $status
