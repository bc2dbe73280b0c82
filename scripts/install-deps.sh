#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing.
# As root it installs them with apt-get; otherwise it says exactly what to run.
# A package of another architecture (qt6-base-dev:arm64) first has dpkg take
# that architecture on.
set -euo pipefail

# Installed for the architecture asked for (the machine's own when none is
# named), or for all; with multiarch a name can be installed for several.
installed() {
  local architecture status
  architecture=$(dpkg --print-architecture)
  [[ $1 == *:* ]] && architecture=${1##*:}
  status=$(dpkg-query -W -f='${Status} ${Architecture}\n' "$1" 2>/dev/null || true)
  grep -qE "^install ok installed ($architecture|all)\$" <<<"$status"
}

missing=()
for package in "$@"; do
  installed "$package" || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

architectures=()
for package in "${missing[@]}"; do
  [[ $package == *:* ]] || continue
  architecture=${package##*:}
  if [[ $architecture != "$(dpkg --print-architecture)" && ! " ${architectures[*]} " =~ " $architecture " ]] &&
     ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
    architectures+=("$architecture")
  fi
done

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  for architecture in "${architectures[@]}"; do
    echo "  sudo dpkg --add-architecture $architecture" >&2
  done
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
for architecture in "${architectures[@]}"; do
  echo "Adding the architecture $architecture to dpkg"
  dpkg --add-architecture "$architecture"
done
echo "Installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
