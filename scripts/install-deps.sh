#!/usr/bin/env bash
# Installs the Debian packages of the named lists (scripts/deps/LIST.txt), only those missing.
#   install-deps.sh play            building and playing
#   install-deps.sh play package    and making the .deb
#   install-deps.sh play package test   everything the tests need
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- play

packages=()
for list in "$@"; do
  file=$here/deps/$list.txt
  [ -f "$file" ] || { echo "install-deps: no package list $file" >&2; exit 2; }
  # One package a line; # starts a comment.
  while read -r p; do
    [ -n "$p" ] && packages+=("$p")
  done < <(sed 's/#.*//; s/[[:space:]]//g' "$file")
done

# One dpkg-query for all: it prints the installed ones.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
  awk '$1 == "ii" { print $2 }' | sed 's/:.*//')
missing=()
for p in "${packages[@]}"; do
  grep -qxF -- "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
