# Helpers for checks that drive a program in a private tmux server: source this,
# then start sessions with tmux_start. Waits poll for text; nothing is timed.
# The caller sets TMUX_CHECK_NAME (shown in failures) if it wants one.

tmux_sessions=0
tmux_work=$(mktemp -d)
# One private server per session, so nothing waits on a server that is going away.
tm() { tmux -S "$tmux_work/server-$tmux_sessions" -f /dev/null "$@"; }
tmux_cleanup() {
    for ((; tmux_sessions > 0; tmux_sessions--)); do tm kill-server >/dev/null 2>&1; done
    rm -rf "$tmux_work"
}
trap tmux_cleanup EXIT

# A detached session of the given size running a shell command under the terminal type.
tmux_start() {  # columns rows TERM command
    tmux_sessions=$((tmux_sessions + 1))
    LC_ALL=C.UTF-8 tm -u new-session -d -s pv -x "$1" -y "$2" "TERM=$3 LC_ALL=C.UTF-8 $4"
}

screen_text() { tm capture-pane -p -t pv 2>/dev/null; }
row() { screen_text | sed -n "${1}p" | sed 's/ *$//'; }
keys() { tm send-keys -t pv "$@"; }
fail() {
    echo "FAIL${TMUX_CHECK_NAME:+ ($TMUX_CHECK_NAME)}: $*"
    echo "--- screen:"
    screen_text
    exit 1
}
# Waits until the screen shows the text somewhere.
wait_for() {
    local i
    for ((i = 0; i < 300; i++)); do
        screen_text | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never saw: $1"
}
# Waits until screen row $1 reads $2 (trailing blanks ignored).
wait_row() {
    local i
    for ((i = 0; i < 300; i++)); do
        [[ "$(row "$1")" == "$2" ]] && return 0
        sleep 0.1
    done
    fail "row $1 is '$(row "$1")', expected '$2'"
}
