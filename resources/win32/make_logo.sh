#!/usr/bin/env bash
# Draws the maker's logo for the About dialog: outline letters of the
# maker's name, each in its own colour, on black. 203 x 61 pixels, 24 bits
# per pixel, the size the About dialog's picture frame is laid out for.
# Needs ImageMagick and a DejaVu font (Debian: imagemagick, fonts-dejavu-core).
# The result is committed, so a build never needs this script.
#   resources/win32/make_logo.sh [output.bmp]
set -euo pipefail
out=${1:-$(dirname "$0")/logo.bmp}
font=${LOGO_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf}
[ -f "$font" ] || { echo "font not found: $font" >&2; exit 1; }

letters=(C O R V A N T A)
colors=('#ff4040' '#ffa020' '#ffe020' '#40e040' '#20d0ff' '#4080ff' '#b060ff' '#ff50c0')
advance=24  # pixels from one letter to the next
left=8

draw=()
for i in "${!letters[@]}"; do
  x=$((left + i * advance))
  draw+=(-stroke "${colors[$i]}" -draw "text $x,41 '${letters[$i]}'")
done

# A thin line of the same colours under the name keeps the picture from
# looking empty at the bottom.
for i in "${!letters[@]}"; do
  x0=$((left + i * advance)); x1=$((x0 + advance - 4))
  draw+=(-stroke "${colors[$i]}" -draw "line $x0,50 $x1,50")
done

# BMP3 with TrueColor and no alpha gives the plain 24-bit bottom-up form
# that LoadImage reads (a 32-bit BMP would carry an alpha byte).
convert -size 203x61 xc:black -font "$font" -pointsize 30 \
  -fill none -strokewidth 1.2 "${draw[@]}" \
  -alpha off -type TrueColor BMP3:"$out"
