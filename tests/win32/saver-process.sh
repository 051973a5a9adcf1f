# Sourced by the shell tests that run the built saver as a process of their
# own: waiting for its window and for its end.

# The id of the visible window named Orlivane, waiting up to 10 s; fails
# when none appears.
wait_window() {
  local i id
  for i in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name '^Orlivane$' 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits at most $2 tenths of a second for PID $1 (a child of this shell);
# sets code to its exit code, or to "running".
wait_exit() {
  local pid=$1 limit=$2 i
  code=running
  for i in $(seq 1 "$limit"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      code=$?
      return
    fi
    sleep 0.1
  done
}
