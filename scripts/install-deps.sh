#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing.
# As root it installs them with apt-get; otherwise it says exactly what to run.
# name:arch asks for a package of another architecture.
set -euo pipefail

# Installed for the machine's own architecture (or for all), or for the one
# named after the colon; a library may be installed for several at once.
installed() {
  local name=${1%%:*} arch
  arch=$([[ $1 == *:* ]] && echo "${1#*:}" || dpkg --print-architecture)
  dpkg-query -W -f='${Status} ${Architecture}\n' "$name" 2>/dev/null |
    grep -qE "^install ok installed ($arch|all)\$"
}

missing=()
for package in "$@"; do
  installed "$package" || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

# A package of another architecture (name:arch) needs that architecture
# known to dpkg first.
architectures=()
for package in "${missing[@]}"; do
  [[ $package == *:* ]] || continue
  arch=${package#*:}
  [[ $arch == "$(dpkg --print-architecture)" ]] && continue
  dpkg --print-foreign-architectures | grep -qx "$arch" || architectures+=("$arch")
done

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  for arch in "${architectures[@]}"; do echo "  sudo dpkg --add-architecture $arch" >&2; done
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing ${missing[*]}"
for arch in "${architectures[@]}"; do dpkg --add-architecture "$arch"; done
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
