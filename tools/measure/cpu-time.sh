# Sourced by the measure scripts: the CPU time and peak memory of processes,
# read from /proc the one way they all use.
#   cpu_ticks PID...       utime + stime summed over the processes, in clock ticks
#   ticks_ms TICKS         those ticks in milliseconds
#   cpu_percent MS SECONDS the share of one core that MS of CPU over SECONDS is
#   peak_kib PID           the process's peak resident memory (VmHWM) in KiB
clock_ticks_per_second=$(getconf CLK_TCK)

cpu_ticks() {
  local total=0 pid line fields
  for pid in "$@"; do
    read -r line <"/proc/$pid/stat" || continue
    # The command name is in parentheses and may hold spaces: the fields
    # that follow its last ')' are counted from there (state is field 3,
    # utime 14, stime 15).
    read -r -a fields <<<"${line##*) }"
    total=$((total + fields[11] + fields[12]))
  done
  echo "$total"
}

ticks_ms() { echo $(($1 * 1000 / clock_ticks_per_second)); }

cpu_percent() { awk -v c="$1" -v s="$2" 'BEGIN {printf "%.3f", c / (s * 10)}'; }

peak_kib() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
