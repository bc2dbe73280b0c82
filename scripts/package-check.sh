#!/usr/bin/env bash
# Builds the Debian package from copies of the tree in build/package and
# checks the files it installs against scripts/package-files.txt, that its
# program carries no RUNPATH, and lintian's verdict on it; then installs it
# with apt-get, runs the desktop check against the installed program, finds
# its manual page and purges it again. The machine is left as it was, also
# when a step fails. Every other architecture that debian/control names is
# cross-built with Debian's multiarch packages and checked the same way,
# without installing it. As another user than root it stops after the checks
# of the packages.
#   package-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/build/package
export LC_ALL=C.UTF-8

fail() { echo "package check failed: $*" >&2; exit 1; }

# A fresh copy of the tree in $work/$1/src: dpkg-buildpackage writes the
# packages beside the source tree, which is then still inside build/.
copy_tree() {
  mkdir -p "$work/$1/src"
  tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/$1/src" -xf -
}

# No tag at all, down to the pedantic ones, unless overridden with a reason.
lint() {
  local verdict=0
  lintian --fail-on error,warning,info,pedantic --info --pedantic "$@" \
    >"$work/lintian.log" 2>&1 || verdict=$?
  grep -v '^running with root privileges' "$work/lintian.log" || true
  ((verdict == 0)) || fail "lintian reports tags on ${*##*/}"
  echo "lintian: no tags on ${*##*/}"
}

# Builds the binary package for architecture $1 with dpkg-buildpackage's
# further options, checks its files and lints it.
build_package() {
  local arch=$1
  shift
  copy_tree "$arch"
  local log=$work/$arch/build.log
  if ! (cd "$work/$arch/src" && dpkg-buildpackage -a "$arch" "$@" -us -uc -b) >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    fail "dpkg-buildpackage for $arch; its log is ${log#"$root"/}"
  fi
  grep -E '^[0-9]+% tests passed' "$log" | sed "s/^/package build for $arch: /" || true

  local deb=$work/$arch/zarn-calculator_${version}_$arch.deb
  diff -u --label scripts/package-files.txt --label "${deb##*/}" \
    <(grep -v '^#' "$root/scripts/package-files.txt" | sort) \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort) ||
    fail "${deb##*/} installs other files than scripts/package-files.txt lists"
  echo "package files for $arch: as listed in scripts/package-files.txt"
  # The program finds its libraries on the system's search path. Lintian
  # lets a RUNPATH through when it starts with $ORIGIN.
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/zarn-calculator >"$work/$arch/program"
  if readelf -d "$work/$arch/program" | grep -E 'R(UN)?PATH'; then
    fail "the program in ${deb##*/} carries a library search path"
  fi
  lint "$work/$arch/zarn-calculator_${version}_$arch.changes"
}

rm -rf "$work"
copy_tree source
version=$(cd "$work/source/src" && dpkg-parsechangelog -S Version)
(cd "$work/source/src" && dpkg-source --build .) >"$work/source.log" 2>&1 ||
  { cat "$work/source.log" >&2; fail "dpkg-source"; }
lint "$work/source/zarn-calculator_$version.dsc"

native=$(dpkg --print-architecture)
build_package "$native"
for arch in $(sed -n 's/^Architecture://p' debian/control); do
  [[ $arch == "$native" ]] && continue
  # The cross compiler and the target's Qt; the tests would need the
  # target's processor, so they are neither built nor run.
  bash scripts/install-deps.sh "g++-$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_TYPE 2>/dev/null)" \
    "qt6-base-dev:$arch" "libxcb1-dev:$arch"
  build_package "$arch" -Pcross,nocheck
done
deb=$work/$native/zarn-calculator_${version}_$native.deb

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

"${apt[@]}" install "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install"; }
[[ -x /usr/bin/zarn-calculator ]] || fail "/usr/bin/zarn-calculator is not installed"
bash "$root/scripts/desktop-check.sh" /usr/bin/zarn-calculator
page=$(man -w zarn-calculator) || fail "man -w finds no zarn-calculator"
[[ $page == /usr/share/man/man1/zarn-calculator.1.gz ]] || fail "man -w finds $page"
echo "installed package: desktop check passed, manual page at $page"
