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

entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
desktop-file-validate "$entry"
for key in 'Name[pt_BR]' 'Comment[pt_BR]' 'Keywords' 'Keywords[pt_BR]'; do
  grep -qF "$key=" "$entry" || { echo "the desktop entry lacks $key" >&2; exit 1; }
done
# The metainfo names the program and the desktop entry that are installed.
binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[[ -n $binary && -x $prefix/bin/$binary ]] || { echo "provides no installed binary" >&2; exit 1; }
[[ -e $prefix/share/applications/$launchable ]] || { echo "launchable '$launchable' missing" >&2; exit 1; }
grep -q '<content_rating type="oars-1.1"' "$metainfo" || { echo "no content rating" >&2; exit 1; }

# Every note of the pedantic validator has a reason, and no other may appear:
# - cid-contains-uppercase-letter: the ID is the reverse-DNS name that the
#   desktop entry, the icons and the running window (Qt's desktop file name)
#   share; the application ID rules allow capitals, and changing it would
#   rename every installed file;
# - unknown-tag developer: <developer> is AppStream 1.0's form, which this
#   validator (0.16) predates; <developer_name> stands beside it for it.
notes=$(appstreamcli validate --no-net --pedantic "$metainfo" | sed -n 's/^[EWIP]: [^ ]* \([a-z-]*\).*/\1/p' | sort -u | tr '\n' ' ')
[[ $notes == "cid-contains-uppercase-letter unknown-tag " ]] ||
  { echo "validator notes without a reason: $notes" >&2; exit 1; }
echo "installed and valid: program, desktop entry, metainfo, icons at 8 sizes and scalable"
