# Sourced by the measure scripts: the CPU time and peak memory of processes,
# read from /proc the one way they all use, the median of figures, and
# private Xvfb displays.
#   cpu_ns PID...          nanoseconds on a CPU, summed over the live threads
#                          of the processes (/proc/<pid>/task/*/schedstat:
#                          finer than the clock ticks of /proc/<pid>/stat)
#   ns_ms NS               those nanoseconds in whole milliseconds
#   cpu_percent MS SECONDS the share of one core that MS of CPU over SECONDS is
#   peak_kib PID           the process's peak resident memory (VmHWM) in KiB
#   median                 the median of the numbers on standard input
#   load_average           the 1-, 5- and 15-minute load averages now, for
#                          saying how busy the shared machine was in a run
#   display_start WxH      a private Xvfb of that size (it picks a free display
#                          number itself); sets server_pid and display, and
#                          adds the server to the caller's pids

cpu_ns() {
  local total=0 pid task fields
  for pid in "$@"; do
    for task in /proc/"$pid"/task/*/schedstat; do
      read -r -a fields <"$task" 2>/dev/null || continue
      total=$((total + fields[0]))
    done
  done
  echo "$total"
}

ns_ms() { echo $(($1 / 1000000)); }

cpu_percent() { awk -v c="$1" -v s="$2" 'BEGIN {printf "%.3f", c / (s * 10)}'; }

peak_kib() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

load_average() { cut -d' ' -f1-3 /proc/loadavg; }

display_start() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$1x24" 3>"$number_file" </dev/null >/dev/null 2>&1 &
  server_pid=$!
  pids+=("$server_pid")
  for _ in $(seq 1 100); do [ -s "$number_file" ] && break; sleep 0.05; done
  display=":$(tr -dc 0-9 <"$number_file")"
  rm -f "$number_file"
}
