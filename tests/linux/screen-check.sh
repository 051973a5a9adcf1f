# shellcheck shell=bash
# Sourced by the linux suite's shell tests that run the hack on a screen of
# their own: a private 1024 x 768 Xvfb, and whether its screen shows the
# clock.
#   private_xvfb_start DIR   starts the server (it picks a free display
#                            number itself), sets DISPLAY and xvfb_pid
#   private_xvfb_stop        ends it by its PID
#   screen_shows_clock PNG   takes a screenshot into PNG; true when it shows
#                            the dial of a 1024 x 768 clock
#   screen_pixel PNG X Y     "R G B" of one pixel of PNG

xvfb_pid=""
private_xvfb_start() {
  local number_file=$1/display
  # -noreset: without it the server starts over each time its last client
  # leaves, and hangs up on whoever connects meanwhile; a short-lived probe
  # (xscreensaver-command, import) would then race the program under test.
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$number_file" </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  local _
  for _ in $(seq 1 100); do [ -s "$number_file" ] && break; sleep 0.05; done
  [ -s "$number_file" ] || return 1
  export DISPLAY=":$(tr -dc 0-9 <"$number_file")"
}
private_xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

screen_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# The 1024 x 768 clock: dialRadius 364 around (512, 384). Dial white
# between the tick circle and the bezel (radius 0.845), the bezel's middle
# ring grey (radius 0.93), at the angles given.
screen_dial_point() {
  awk -v r="$1" -v d="$2" 'BEGIN { t = d * 3.14159265 / 180; printf "%d %d", 512 + r * 364 * sin(t), 384 - r * 364 * cos(t) }'
}
screen_shows_clock() {
  local shot=$1 deg x y rgb r g b
  import -window root "$shot" 2>/dev/null || return 1
  for deg in 20 110 200 290; do
    read -r x y < <(screen_dial_point 0.845 "$deg")
    rgb=$(screen_pixel "$shot" "$x" "$y")
    [ "$rgb" = "255 255 255" ] || return 1
  done
  for deg in 45 135 225 315; do
    read -r x y < <(screen_dial_point 0.93 "$deg")
    read -r r g b < <(screen_pixel "$shot" "$x" "$y")
    [ "$r" -ge 40 ] && [ "$r" -le 200 ] && [ "$r" = "$g" ] && [ "$g" = "$b" ] || return 1
  done
}
