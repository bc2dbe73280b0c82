#!/usr/bin/env bash
# Builds the Debian package from a copy of the tree in build/package, checks
# the files it installs against scripts/package-files.txt and lintian's
# verdict on it, then installs it with apt-get, runs the desktop check against
# the installed program, finds its manual page and purges it again. The
# machine is left as it was, also when a step fails. As another user than
# root it stops after the checks of the package.
#   package-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/build/package

fail() { echo "package check failed: $*" >&2; exit 1; }

# dpkg-buildpackage writes the packages beside the source tree, so the tree
# is copied to where that stays inside build/.
rm -rf "$work"
mkdir -p "$work/src"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/src" -xf -
cd "$work/src"
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
dpkg-source --build . >"$work/source.log" 2>&1 || { cat "$work/source.log" >&2; fail "dpkg-source"; }
if ! dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1; then
  tail -n 80 "$work/build.log" >&2
  fail "dpkg-buildpackage; its log is build/package/build.log"
fi
grep -E '^[0-9]+% tests passed' "$work/build.log" | sed 's/^/package build: /' || true
cd "$work"
deb=zarn-calculator_${version}_$arch.deb

# What the package installs: exactly the listed files.
diff -u --label scripts/package-files.txt --label "$deb" \
  <(grep -v '^#' "$root/scripts/package-files.txt") \
  <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort) ||
  fail "$deb installs other files than scripts/package-files.txt lists"
echo "package files: as listed in scripts/package-files.txt"

# No tag at all, down to the pedantic ones, unless overridden with a reason.
lint() {
  local verdict=0
  lintian --fail-on error,warning,info,pedantic --info --pedantic "$@" \
    >"$work/lintian.log" 2>&1 || verdict=$?
  grep -v '^running with root privileges' "$work/lintian.log" || true
  ((verdict == 0)) || fail "lintian reports tags on $*"
  echo "lintian: no tags on $*"
}
lint "zarn-calculator_${version}_$arch.changes" "zarn-calculator_$version.dsc"

if [[ $(id -u) -ne 0 ]]; then
  echo "Not root: the package was built and checked but is not installed; run as root to install, check and purge it."
  exit 0
fi
if dpkg-query -W -f='${Status}' zarn-calculator 2>/dev/null | grep -q 'ok installed'; then
  fail "zarn-calculator is installed already; purge it first, so that this check can leave the machine as it found it"
fi

export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -y -qq -o DPkg::Lock::Timeout=600)
installed() { dpkg-query -W -f='${binary:Package} ${Status}\n' | awk '$4 == "installed" {print $1}' | sort; }
before=$(installed)
restore() {
  "${apt[@]}" purge zarn-calculator >/dev/null || true
  # Whatever apt-get brought in with the package goes too.
  local added
  added=$(comm -13 <(echo "$before") <(installed))
  if [[ -n $added ]]; then "${apt[@]}" purge $added >/dev/null || true; fi
  if [[ $(installed) != "$before" ]]; then
    echo "package check: the installed packages differ from before the check" >&2
    return 1
  fi
}
trap 'restore || exit 1' EXIT

"${apt[@]}" install "$work/$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install"; }
[[ -x /usr/bin/zarn-calculator ]] || fail "/usr/bin/zarn-calculator is not installed"
bash "$root/scripts/desktop-check.sh" /usr/bin/zarn-calculator
page=$(man -w zarn-calculator) || fail "man -w finds no zarn-calculator"
[[ $page == /usr/share/man/man1/zarn-calculator.1.gz ]] || fail "man -w finds $page"
echo "installed package: desktop check passed, manual page at $page"
