#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the program, the
# desktop entry, the metainfo and the icons land at their standard places,
# that each icon is drawn at the size its folder names, and that the
# desktop's own validators accept the entry and the metainfo.
#   install_check.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

id=br.com.belmirax.ZarnCalculator
icons=$prefix/share/icons/hicolor
for file in bin/zarn-calculator share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg; do
  [[ -e $prefix/$file ]] || { echo "not installed: $file" >&2; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x$size/apps/$id.png
  [[ -e $png ]] || { echo "not installed: ${png#"$prefix"/}" >&2; exit 1; }
  python3 - "$png" "$size" <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
width, height = struct.unpack(">II", head[16:24])
size = int(sys.argv[2])
if head[:8] != b"\x89PNG\r\n\x1a\n" or (width, height) != (size, size):
    sys.exit("%s: %d x %d, not a %d x %d PNG" % (sys.argv[1], width, height, size, size))
PY
done
# A scalable icon of shapes, not one square per pixel.
svg=$icons/scalable/apps/$id.svg
shapes=$(grep -c '<rect\|<path\|<circle' "$svg")
((shapes > 0 && shapes < 100)) || { echo "the SVG icon has $shapes shapes" >&2; exit 1; }

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic --explain "$prefix/share/metainfo/$id.metainfo.xml"
echo "installed and valid: program, desktop entry, metainfo, icons at 8 sizes and scalable"
