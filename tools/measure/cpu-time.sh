# Sourced by the measure scripts: the CPU time and peak memory of processes,
# read from /proc the one way they all use.
#   cpu_ns PID...          nanoseconds on a CPU, summed over the live threads
#                          of the processes (/proc/<pid>/task/*/schedstat:
#                          finer than the clock ticks of /proc/<pid>/stat)
#   ns_ms NS               those nanoseconds in whole milliseconds
#   cpu_percent MS SECONDS the share of one core that MS of CPU over SECONDS is
#   peak_kib PID           the process's peak resident memory (VmHWM) in KiB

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
