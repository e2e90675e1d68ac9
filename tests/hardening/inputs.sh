#!/usr/bin/env bash
# Inputs at the edges of the file system: files too large or endless, FIFOs,
# link loops and folders that cannot be searched, for key files, value lists
# and value files.
# usage: inputs.sh BINARY DRIVE_C CASE
set -uo pipefail
bin=$(realpath "$1") drive=$(realpath "$2") case_name=$3
work=$(mktemp -d)
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }

# check EXPECTED_STATUS WORDS COMMAND...: the status, one line on stderr
# holding WORDS, and no crash.
check() {
  local want=$1 words=$2
  shift 2
  timeout 10 "$@" > out 2> err
  local got=$?
  [[ $got == "$want" ]] || fail "$* gave status $got, not $want: $(head -c 300 err)"
  if [[ $want == 0 ]]; then
    [[ ! -s err ]] || fail "$* complained: $(head -c 300 err)"
    return
  fi
  [[ $(wc -l < err) == 1 ]] || fail "$* did not say one line: $(head -c 300 err)"
  grep -q -- "$words" err || fail "$* did not say \"$words\": $(head -c 300 err)"
}

case $case_name in
  key-file-sizes)
    head -c 5000000 /dev/zero | tr '\0' 'x' > big.keys
    truncate -s 1G sparse.keys
    for keys in big.keys sparse.keys /dev/zero; do
      check 2 "larger than 4 MiB" "$bin" --headless --keys "$keys"
    done
    mkfifo fifo.keys
    (printf '\n3\n' > fifo.keys &)
    check 0 "" "$bin" --headless --keys fifo.keys --snapshot /dev/null
    ;;
  values-make)
    printf '100\n4k7\n' > list.txt
    check 0 "" "$bin" values make list.txt ok.dat
    ln -s loop1 loop2; ln -s loop2 loop1
    check 1 "symbolic links" "$bin" values make loop1 out.dat
    check 1 "symbolic links" "$bin" values make list.txt loop1
    check 1 "symbolic links" "$bin" values show loop1
    ln -s list.txt link.txt
    check 2 "overwrite the list" "$bin" values make list.txt link.txt
    check 2 "larger than 4 MiB" "$bin" values make /dev/zero out.dat
    check 2 "larger than 4 MiB" "$bin" values show /dev/zero
    mkfifo fifo.dat
    check 1 "FIFO" "$bin" values show fifo.dat
    truncate -s 1G sparse.dat
    check 2 "larger than 4 MiB" "$bin" values show sparse.dat
    check 1 "No such file" "$bin" values make list.txt nowhere/out.dat
    check 1 "folder" "$bin" values make . out.dat
    [[ ! -e out.dat ]] || fail "an output was written"
    # A folder that cannot be searched, as an unprivileged user when started
    # as root, since root searches anything.
    mkdir closed
    chmod 755 "$work"
    chmod 644 list.txt
    runner=()
    if [[ $(id -u) == 0 ]]; then
      runner=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
      "${runner[@]}" test -x "$bin" || { echo "SKIP (in part): the binary is out of an unprivileged user's reach"; exit $((failures == 0 ? 77 : 1)); }
    fi
    cp list.txt closed/
    chmod 606 closed  # read and write, but no search
    check 1 "Permission denied" "${runner[@]}" "$bin" values make list.txt closed/out.dat
    check 1 "Permission denied" "${runner[@]}" "$bin" values make closed/list.txt out.dat
    ;;
  fit-sizes)
    # The fit holds a whole value file: one past 4 MiB is refused at once,
    # with one line, as is one of zeros or a huge sparse one.
    mkdir -p big/quorvelt
    cp "$drive"/quorvelt/*.DAT big/quorvelt/
    seq 100 550100 > list.txt
    check 0 "" "$bin" values make list.txt big/quorvelt/1RESARY.DAT
    check 2 "larger than 4 MiB" "$bin" design astable --frequency 1k --fit --drive-c big
    check 2 "larger than 4 MiB" "$bin" design monostable --pulse 1m --supply 9 --fit --drive-c big
    cp "$drive"/quorvelt/1RESARY.DAT big/quorvelt/
    check 0 "" "$bin" design astable --frequency 1k --fit --drive-c big
    ;;
  special-value-files)
    # A FIFO or a device as a value file is the console's fatal stop at once
    # in a headless run, and a line naming the file in a command-line design.
    printf '\n1\n1000\n5\n' > astable.keys
    for special in fifo device; do
      mkdir -p "$special/quorvelt"
      cp "$drive"/quorvelt/*.DAT "$special/quorvelt/"
      rm "$special/quorvelt/5RESARY.DAT"
    done
    mkfifo fifo/quorvelt/5RESARY.DAT
    ln -s /dev/zero device/quorvelt/5RESARY.DAT
    for special in fifo device; do
      timeout 10 "$bin" --headless --keys astable.keys --drive-c "$special" --snapshot "$special.snap" 2> err
      status=$?
      [[ $status == 3 ]] || fail "$special: the headless run gave status $status: $(cat err)"
      grep -q "Path/File access error" "$special.snap" 2> /dev/null || fail "$special: no fatal stop on the screen"
      check 255 "5RESARY.DAT in $special/quorvelt cannot be opened" "$bin" design astable --frequency 1000 --tolerance 5 --drive-c "$special"
    done
    ;;
  *) echo "unknown case $case_name"; exit 1 ;;
esac
((failures == 0))
