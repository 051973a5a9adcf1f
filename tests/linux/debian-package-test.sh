#!/usr/bin/env bash
# The Debian package, as a user gets it, made either way the project makes
# it: by CPack from the built tree (what the tree's "package" target runs),
# or by dpkg-buildpackage from debian/ in a copy of the source tree, without
# its tests (nocheck, as option and profile), as a user building it themself
# would. Each into a directory of the test's own. The control fields name
# the libraries the hack links and recommend xscreensaver; dpkg-deb -x
# unpacks exactly the expected files with their modes, the programs
# stripped, the settings file as in the sources, the manual page
# gzipped -9n and without a warning from man or groff, and naming every
# option the usage names, the copyright file in the machine-readable
# format, the changelog naming the package's version and both programs;
# the unpacked hack answers -help and -version and draws the clock on a
# private Xvfb; lintian, when installed, reports no error and no unneeded
# section. The package dpkg-buildpackage makes is also hardened (bindnow,
# fortified functions), which lintian must not doubt either, and its tree
# configured no test. Every check runs; the test fails when any of them
# failed.
#   debian-package-test.sh <build dir> <source dir> [cpack | source-package]
set -uo pipefail
build=$1
source_dir=$2
how=${3:-cpack}
work=$(mktemp -d /tmp/orlivane-deb.XXXXXX)
source "$(dirname "$0")/screen-check.sh"
hack_pid=""
cleanup() {
  if [ -n "$hack_pid" ]; then
    kill "$hack_pid" 2>/dev/null || true
    wait "$hack_pid" 2>/dev/null || true
  fi
  private_xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
passed() { echo "ok: $*"; }

# What the package holds, and nothing else: each file with its mode and
# path (a link's mode is 777).
expected_files=(
  "755 usr/libexec/xscreensaver/orlivane"
  "644 usr/share/xscreensaver/config/orlivane.xml"
  "644 usr/share/man/man6/orlivane.6.gz"
  "644 usr/share/doc/orlivane/copyright"
  "644 usr/share/doc/orlivane/changelog.Debian.gz"
)
# A tree with the Wayland libraries builds the Wayland program too, and its
# page is a link to the one page. The source package's build always has them.
wayland=0
if [ -x "$build/orlivane-wayland" ] || [ "$how" = source-package ]; then
  wayland=1
  expected_files+=("755 usr/bin/orlivane-wayland" "777 usr/share/man/man6/orlivane-wayland.6.gz")
fi

# --- making it --------------------------------------------------------------------
case $how in
cpack)
  if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/make.log" 2>&1; then
    cat "$work/make.log"
    echo "FAILED: cpack did not make the package"
    exit 1
  fi
  ;;
source-package)
  # The tree as git has it, without the builds in it: tracked files and new
  # ones not ignored (a file deleted but not yet committed is left out).
  tree=$work/out/orlivane
  mkdir -p "$tree"
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
      (cd "$source_dir" && tar -cf - --null --ignore-failed-read -T - 2>/dev/null) | tar -xf - -C "$tree"
  else
    tar -cf - -C "$source_dir" --exclude=./build --exclude='./obj-*' . | tar -xf - -C "$tree"
  fi
  # As the README builds it: nocheck as a build option (no test run) and
  # as a profile (no test's packages needed).
  if ! (cd "$tree" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b -Pnocheck) >"$work/make.log" 2>&1; then
    tail -n 40 "$work/make.log"
    echo "FAILED: dpkg-buildpackage did not make the package"
    exit 1
  fi
  # Without its checks the build configures no test: GoogleTest is not
  # even looked for.
  cache=$(echo "$tree"/obj-*/CMakeCache.txt)
  if ! grep -qE '^ORLIVANE_TESTS:[A-Z]+=OFF$' "$cache" || grep -q '^GTEST_SOURCE_DIR:' "$cache"; then
    fail "the nocheck build configured the tests: $(grep -E '^(ORLIVANE_TESTS|GTEST_SOURCE_DIR):' "$cache")"
  fi
  ;;
*)
  echo "FAILED: unknown way of making the package: $how"
  exit 1
  ;;
esac
debs=("$work"/out/orlivane_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAILED: $how made ${#debs[@]} packages: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
upstream=${version%-*}
[ "$(basename "$deb")" = "orlivane_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package's file name $(basename "$deb") is not orlivane_${version}_<arch>.deb"
passed "$how made $(basename "$deb")"

# --- its control fields -------------------------------------------------------------
[ "$(field Package)" = orlivane ] || fail "Package is '$(field Package)'"
case $(field Section) in x11 | misc) ;; *) fail "Section is '$(field Section)'" ;; esac
depends=$(field Depends)
for library in libcairo2 libpango-1.0-0 libpangocairo-1.0-0 libx11-6 libc6; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
    fail "Depends names no $library: $depends"
done
[[ "$(field Recommends)" == *xscreensaver* ]] || fail "Recommends is '$(field Recommends)'"
if [ "$wayland" = 1 ]; then
  [[ ", $depends," == *", libwayland-client0 "* || ", $depends," == *", libwayland-client0,"* ]] ||
    fail "Depends names no libwayland-client0: $depends"
fi
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or no Description"
passed "control: Depends: $depends"

# --- what it holds --------------------------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAILED: dpkg-deb -x"; exit 1; }
(cd "$root" && find . \( -type f -o -type l \) -printf '%m %P\n' | sort -k 2) >"$work/files"
printf '%s\n' "${expected_files[@]}" | sort -k 2 >"$work/expected"
diff -u "$work/expected" "$work/files" >"$work/files.diff" ||
  fail "the package's files are not the expected ones: $(cat "$work/files.diff")"
odd_folders=$(cd "$root" && find . -type d ! -perm 755 -printf '%m %P\n')
[ -z "$odd_folders" ] || fail "folders whose mode is not 755: $odd_folders"

hack=$root/usr/libexec/xscreensaver/orlivane
if [ -x "$hack" ]; then
  sections=$(readelf -S --wide "$hack")
  if grep -qE '\.symtab|\.debug_' <<<"$sections"; then fail "the hack is not stripped"; else passed "the hack is stripped"; fi
else
  fail "no executable hack in usr/libexec/xscreensaver"
fi

if [ "$wayland" = 1 ]; then
  wayland_program=$root/usr/bin/orlivane-wayland
  if grep -qE '\.symtab|\.debug_' <<<"$(readelf -S --wide "$wayland_program")"; then
    fail "orlivane-wayland is not stripped"
  elif ! "$wayland_program" -version | grep -q '^Orlivane '; then
    fail "the unpacked orlivane-wayland does not answer -version"
  else
    passed "orlivane-wayland is stripped and answers -version"
  fi
  [ "$(readlink "$root/usr/share/man/man6/orlivane-wayland.6.gz")" = orlivane.6.gz ] ||
    fail "orlivane-wayland.6.gz is no link to orlivane.6.gz"
fi

cmp -s "$root/usr/share/xscreensaver/config/orlivane.xml" "$source_dir/resources/xscreensaver/orlivane.xml" ||
  fail "the settings file is not resources/xscreensaver/orlivane.xml"

# gzip -9n: no name and no time in the header (flags without FNAME, mtime
# 0) and the best compression (XFL 2).
gzip_9n() {
  local header
  gzip -t "$1" 2>/dev/null || return 1
  read -r -a header < <(od -An -tx1 -N9 "$1")
  [ "${header[0]}${header[1]}" = 1f8b ] && [ $((0x${header[3]} & 0x08)) -eq 0 ] &&
    [ "${header[4]}${header[5]}${header[6]}${header[7]}" = 00000000 ] && [ "${header[8]}" = 02 ]
}
page=$root/usr/share/man/man6/orlivane.6.gz
changelog=$root/usr/share/doc/orlivane/changelog.Debian.gz
for gz in "$page" "$changelog"; do
  gzip_9n "$gz" || fail "${gz#"$root"/} is not compressed with gzip -9n"
done

# The manual page: no warning from man (as lintian runs it) or groff.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
# Every option the usage names has its entry, and the version is filled in.
zcat "$page" | sed 's/\\-/-/g' >"$work/page"
"$hack" -help >"$work/usage" 2>&1
options=$(grep -oE '(^|[][ |(])--?[a-z][a-z-]*' "$work/usage" | grep -oE -- '-[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "the usage names no option: $(cat "$work/usage")"
for option in $options; do
  grep -qE -- "^\.B $option( |$)" "$work/page" || fail "the manual page has no entry for $option"
done
grep -qE '@[A-Z_]+@' "$work/page" && fail "the manual page keeps an unfilled @...@"
grep -q "^\.TH ORLIVANE 6 .*\"Orlivane $upstream\"" "$work/page" || fail "the manual page's title names no version $upstream"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
  grep -q "^\.SH \"\?$section\"\?$" "$work/page" || fail "the manual page has no $section"
done
for name in XSCREENSAVER_WINDOW DISPLAY; do
  grep -q "^\.B $name$" "$work/page" || fail "the manual page's ENVIRONMENT has no $name"
done
grep -q '^\.BR xscreensaver (1)' "$work/page" || fail "the manual page does not refer to xscreensaver(1)"
# The hack is not on the PATH: FILES names where it lies and the examples
# run it from there. The Wayland host's exit codes and its locker have their
# places, and SEE ALSO names the Wayland programs beside it.
section() { sed -n "/^\.SH \"\?$1\"\?\$/,/^\.SH /p" "$work/page"; }
section FILES | grep -q '^\.I /usr/libexec/xscreensaver/orlivane$' ||
  fail "the manual page's FILES does not name /usr/libexec/xscreensaver/orlivane"
hack_examples=$(section EXAMPLES | grep -E '^\.B [^ ]*orlivane( |$)')
[ -n "$hack_examples" ] || fail "the manual page shows no example of the hack on its own"
grep -v '^\.B /usr/libexec/xscreensaver/orlivane' <<<"$hack_examples" | grep . &&
  fail "an example of the hack on its own does not call it by its path"
for refer in 'sway (5)' 'swayidle (1)' 'swaylock (1)'; do
  section "SEE ALSO" | grep -q "^\.BR $refer" || fail "the manual page's SEE ALSO does not name ${refer/ /}"
done
section "EXIT STATUS" | grep -q 'orlivane-wayland' || fail "the manual page's EXIT STATUS says nothing of orlivane-wayland"
locking=$(section "LOCKING THE SCREEN")
for line in "timeout 600 \\(aqswaylock -f\\(aq" "before-sleep \\(aqswaylock -f\\(aq"; do
  grep -qF -- "$line" <<<"$locking" || fail "the manual page's LOCKING THE SCREEN has no $line"
done
passed "manual page: $(wc -w <<<"$options") options of the usage, each with its entry; no warning"

copyright=$root/usr/share/doc/orlivane/copyright
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
grep -q '^Copyright: .*Corvanta' "$copyright" || fail "the copyright file names no Corvanta"
logged=$(zcat "$changelog" | dpkg-parsechangelog -l - -S Version 2>&1)
[ "$logged" = "$version" ] || fail "the changelog's newest entry is $logged, the package $version"
newest=$(zcat "$changelog" | dpkg-parsechangelog -l - -S Changes 2>&1 | grep -v '^ *orlivane (')
for program in orlivane orlivane-wayland; do
  grep -qE "(^|[^-])\b$program\b($|[^-])" <<<"$newest" || fail "the changelog's newest entry does not name $program"
done

# --- the unpacked hack ------------------------------------------------------------------
"$hack" -help >"$work/out.txt" 2>"$work/err.txt"
status=$?
[ "$status" = 0 ] && grep -qi usage "$work/out.txt" ||
  fail "-help: exit $status, stdout '$(head -c 200 "$work/out.txt")', stderr '$(head -c 200 "$work/err.txt")'"
"$hack" -version >"$work/out.txt" 2>"$work/err.txt"
status=$?
if [ "$status" = 0 ] && grep -qi orlivane "$work/out.txt" && grep -qF "$upstream" "$work/out.txt"; then
  passed "-version: $(head -n 1 "$work/out.txt")"
else
  fail "-version: exit $status, stdout '$(head -c 200 "$work/out.txt")', stderr '$(head -c 200 "$work/err.txt")'"
fi

# One frame on the root window of a screen of its own; it keeps running.
if private_xvfb_start "$work"; then
  "$hack" -root >"$work/hack.log" 2>&1 &
  hack_pid=$!
  shown=0
  for _ in $(seq 1 40); do
    if screen_shows_clock "$work/shot.png"; then shown=1; break; fi
    kill -0 "$hack_pid" 2>/dev/null || break
    sleep 0.25
  done
  if [ "$shown" = 1 ] && kill -0 "$hack_pid" 2>/dev/null; then
    passed "the unpacked hack draws the clock on $DISPLAY"
  else
    fail "the unpacked hack shows no clock on the root window: $(cat "$work/hack.log")"
  fi
else
  fail "Xvfb did not start"
fi

# --- hardening -----------------------------------------------------------------------
# Debian's build flags: every symbol resolved at start (bindnow) and the
# fortified versions of the C library's functions. CPack's package is the
# preset's build, with the project's own flags, which have neither.
if [ "$how" = source-package ]; then
  before=$failures
  for program in "$hack" "$root/usr/bin/orlivane-wayland"; do
    name=${program#"$root"/}
    # Read whole first: grep -q stops reading, and pipefail would count
    # readelf's broken pipe.
    dynamic=$(readelf -d "$program")
    symbols=$(readelf --dyn-syms --wide "$program")
    grep -qE '\(FLAGS(_1)?\).*\bNOW\b' <<<"$dynamic" || fail "$name is not linked with -z now"
    grep -qE ' __[a-z]+_chk@' <<<"$symbols" || fail "$name calls no fortified function"
  done
  [ "$failures" = "$before" ] && passed "both programs are linked with -z now and call fortified functions"
fi

# --- lintian -----------------------------------------------------------------------------
# Its informational tags too, where the hardening and unneeded sections are.
if command -v lintian >/dev/null; then
  lintian --display-info "$deb" 2>&1 | grep -v '^running with root privileges' >"$work/lintian.txt"
  cat "$work/lintian.txt"
  if grep -q '^E:' "$work/lintian.txt"; then fail "lintian reports errors"; else passed "lintian: no error"; fi
  grep -q 'binary-has-unneeded-section' "$work/lintian.txt" && fail "lintian finds unneeded sections"
  if [ "$how" = source-package ] && grep -q ' hardening-' "$work/lintian.txt"; then
    fail "lintian finds the programs not hardened"
  fi
else
  echo "lintian is not installed: not run"
fi

[ "$failures" = 0 ] || { echo "$failures checks failed"; exit 1; }
echo "$how: the package holds the stripped programs, the settings file, manual page, copyright and changelog, and the hack runs"
