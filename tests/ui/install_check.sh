#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the program, the
# desktop entry, the metainfo and the icons land at their standard places and
# that the desktop's own validators accept them.
#   install_check.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

id=br.com.belmirax.ZarnCalculator
for file in bin/zarn-calculator share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/32x32/apps/$id.png; do
  [[ -e $prefix/$file ]] || { echo "not installed: $file" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
echo "installed and valid: program, desktop entry, metainfo, icons"
