#!/usr/bin/env bash
# Both designs by the binary on value files its user cannot write: run as an
# unprivileged user when started as root, since root writes anything.
# usage: read_only_drive.sh BINARY SHIPPED_DRIVE_C KEYS
set -uo pipefail
bin=$(realpath "$1") shipped=$2 keys=$3
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
runner=()
if [[ $(id -u) == 0 ]]; then
  runner=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  "${runner[@]}" test -x "$bin" || { echo "the binary is out of an unprivileged user's reach"; exit 77; }
fi

mkdir -p "$work/drive/quorvelt" "$work/out"
cp "$shipped"/quorvelt/*.DAT "$work/drive/quorvelt/"
cp "$keys" "$work/keys"
chmod 444 "$work"/drive/quorvelt/*.DAT "$work/keys"
chmod 555 "$work/drive/quorvelt" "$work/drive"
chmod 777 "$work/out"
sums=$(cd "$work/drive/quorvelt" && sha256sum ./*)

if "${runner[@]}" sh -c ": >> '$work/drive/quorvelt/5RESARY.DAT'" 2> /dev/null; then
  echo "the value files are writable: this check has no teeth"
  exit 1
fi

"${runner[@]}" "$bin" --headless --keys "$work/keys" --drive-c "$work/drive" --snapshot "$work/out/snapshot"
status=$?
failed=0
[[ $status == 3 ]] || { echo "exit status $status, expected 3 (waiting at the results)"; failed=1; }
head -n 4 "$work/out/snapshot" | grep -qx 'mode graphics' || { echo "not at a results panel"; failed=1; }
grep -q 'MONOSTABLE MULTIVIBRATOR' "$work/out/snapshot" || { echo "no monostable results"; failed=1; }
[[ $(cd "$work/drive/quorvelt" && sha256sum ./*) == "$sums" ]] || { echo "the value files changed"; failed=1; }
[[ $(ls "$work/drive/quorvelt" | wc -l) == 4 ]] || { echo "files appeared on drive C:"; failed=1; }
exit $failed
