#!/usr/bin/env bash
# Headless outputs at the edges of the file system: devices, links, full
# disks, read-only folders, and outputs that would overwrite an input.
# usage: outputs.sh BINARY DRIVE_C KEYS CASE
set -uo pipefail
bin=$(realpath "$1") drive=$(realpath "$2") keys=$(realpath "$3") case_name=$4
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$keys" k.keys
failures=0
fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }

# run EXPECTED_STATUS ARGS...: the status, and at most one line on stderr.
run() {
  local want=$1
  shift
  "$bin" --headless "$@" > out 2> err
  local got=$?
  [[ $got == "$want" ]] || fail "$* gave status $got, not $want: $(cat err)"
  (($(wc -l < err) <= 1)) || fail "$* said more than one line: $(cat err)"
}

# The run's own snapshot of the astable session, to compare outputs with.
"$bin" --headless --keys k.keys --snapshot good.snap > /dev/null || fail "reference run"

case $case_name in
  device)
    # A device node given as the output is written in place and never removed.
    [[ $(id -u) == 0 ]] || { echo "SKIP: mknod needs root"; exit 77; }
    mknod full c 1 7 || { echo "SKIP: mknod is not allowed here"; exit 77; }
    for option in --snapshot --png; do
      run 1 --keys k.keys "$option" full
      grep -q "No space left on device" err || fail "$option: no reason given: $(cat err)"
      [[ -c full ]] || fail "$option: the device node is gone"
    done
    # The command-line design's exports go the same way.
    mknod full.png c 1 7
    mknod full.svg c 1 7
    for export in "--schematic full.png" "--schematic full.svg" "--spice full"; do
      "$bin" design astable --frequency 1000 $export > /dev/null 2> err
      status=$?
      [[ $status == 1 ]] || fail "design $export gave status $status: $(cat err)"
      grep -q "No space left on device" err || fail "design $export: no reason given: $(cat err)"
      [[ -c full && -c full.png && -c full.svg ]] || fail "design $export: the device node is gone"
    done
    mknod null c 1 3
    run 0 --keys k.keys --snapshot null --png null
    [[ -c null ]] || fail "the null device is gone"
    ;;
  stdout)
    "$bin" --headless --keys k.keys --snapshot /dev/stdout > piped 2> err
    [[ $? == 0 ]] || fail "snapshot to /dev/stdout: $(cat err)"
    cmp -s piped good.snap || fail "the snapshot on stdout differs"
    # Through the descriptor itself: `>>` appends, and the file stays the same file.
    echo "an earlier line" > log
    ln log log.link
    "$bin" --headless --keys k.keys --snapshot /dev/stdout >> log 2> err || fail "appending to stdout: $(cat err)"
    "$bin" --headless --keys k.keys --snapshot /dev/fd/5 5>> log 2> err || fail "appending to fd 5: $(cat err)"
    { echo "an earlier line"; cat good.snap good.snap; } > want
    cmp -s log want || fail "the snapshots did not append to what stdout held"
    cmp -s log log.link || fail "the file behind stdout was replaced"
    run 2 --keys k.keys --snapshot /dev/fd/9
    ;;
  link)
    # The link stays and its target is written; a dangling link makes its target.
    echo old > target.snap
    ln -s target.snap link.snap
    ln -s made.snap dangling.snap
    run 0 --keys k.keys --snapshot link.snap
    run 0 --keys k.keys --snapshot dangling.snap
    [[ -L link.snap && -L dangling.snap ]] || fail "a link was replaced"
    cmp -s target.snap good.snap || fail "the link's target was not written"
    cmp -s made.snap good.snap || fail "the dangling link's target was not made"
    ln -s loop1 loop2; ln -s loop2 loop1
    run 2 --keys k.keys --snapshot loop1
    # A name as long as a folder holds still leaves room for its temporary.
    long=$(printf 'n%.0s' {1..250}).snap
    run 0 --keys k.keys --snapshot "$long"
    cmp -s "$long" good.snap || fail "the longest name was not written"
    ;;
  full-disk)
    # A write cut short keeps the old file whole and leaves no temporary.
    head -c 100 /dev/urandom > old.snap
    cp old.snap before
    chmod 640 old.snap
    # The limit's signal is the program's own to handle, as a write error.
    (ulimit -f 1; "$bin" --headless --keys k.keys --snapshot old.snap --png new.png > /dev/null 2> err; echo $? > status)
    [[ $(cat status) == 1 ]] || fail "a failed write gave status $(cat status)"
    grep -q "old.snap: File too large" err || fail "no reason given: $(cat err)"
    grep -q "new.png: File too large" err || fail "the picture was not tried: $(cat err)"
    cmp -s old.snap before || fail "the old file was touched"
    [[ ! -e new.png ]] || fail "a partial picture was left"
    [[ -z $(ls -A | grep '^\.') ]] || fail "a temporary was left: $(ls -A)"
    for export in "--schematic new.png" "--spice new.cir" "--format json"; do
      (ulimit -f 1; "$bin" design astable --frequency 1k $export > new.out 2> err; echo $? > status)
      [[ $(cat status) == 1 ]] || fail "design $export past the file size limit gave status $(cat status): $(cat err)"
      grep -q "File too large" err || fail "design $export: no reason given: $(cat err)"
    done
    rm -f new.out
    [[ -z $(ls -A | grep '^\.') ]] || fail "a temporary was left: $(ls -A)"
    run 0 --keys k.keys --snapshot old.snap
    [[ $(stat -c %a old.snap) == 640 ]] || fail "the replaced file's permissions changed to $(stat -c %a old.snap)"
    ;;
  read-only-folder)
    # Refused before the run, with the reason; as an unprivileged user when
    # started as root, since root writes anything.
    mkdir ro
    chmod 555 ro
    chmod 755 "$work"
    chmod 644 k.keys
    runner=()
    if [[ $(id -u) == 0 ]]; then
      runner=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
      "${runner[@]}" test -x "$bin" || { echo "SKIP: the binary is out of an unprivileged user's reach"; exit 77; }
    fi
    for option in --snapshot --png; do
      "${runner[@]}" "$bin" --headless --keys k.keys "$option" ro/x > /dev/null 2> err
      status=$?
      [[ $status == 2 ]] || fail "$option into a read-only folder gave status $status"
      grep -q "Permission denied" err || fail "$option: no reason given: $(cat err)"
    done
    run 2 --keys k.keys --snapshot nowhere/x.snap
    run 2 --keys k.keys --snapshot .
    ;;
  inputs)
    # Outputs that would overwrite an input, however the path is spelled.
    mkdir sub
    ln -s k.keys link.keys
    ln k.keys hard.keys
    cp k.keys saved
    for spelling in k.keys ./sub/../k.keys link.keys hard.keys "$work/k.keys"; do
      run 2 --keys k.keys --snapshot "$spelling"
      run 2 --keys k.keys --png "$spelling"
    done
    run 2 --keys link.keys --snapshot k.keys
    cmp -s k.keys saved || fail "the key file was overwritten"
    run 2 --keys k.keys --snapshot x --png ./x
    run 2 --keys k.keys --snapshot x --png sub/../x
    ln -s x y
    run 2 --keys k.keys --snapshot x --png y
    [[ ! -e x ]] || fail "an output was written after all"
    ln -s "$drive/quorvelt" values
    for spelling in "$drive/quorvelt/5RESARY.DAT" values/5RESARY.DAT values/NEW.SNAP "$drive/quorvelt/../x"; do
      run 2 --keys k.keys --drive-c "$drive" --snapshot "$spelling"
    done
    run 2 --keys k.keys --drive-c values --snapshot "$drive/quorvelt/5RESARY.DAT"
    run 0 --keys k.keys --snapshot /dev/null --png /dev/null
    ;;
  stdout-errors)
    # A result that never reached stdout is a failure with its reason, not status 0.
    commands=("design astable --frequency 1k" "analyse astable --r1 1k --r2 1k --c 1u --format json"
              "values show $drive/quorvelt/POTARRAY.DAT" "--help" "--version" "design --help"
              "values --help" "analyse astable --help")
    for command in "${commands[@]}"; do
      for where in full closed pipe; do
        case $where in
          full) $bin $command > /dev/full 2> err; status=$? ;;
          closed) $bin $command >&- 2> err; status=$? ;;
          pipe) status=$( { sleep 0.3; $bin $command 2> err; echo $? > status; } | true; sleep 0.1; cat status) ;;
        esac
        [[ $status == 1 ]] || fail "$command to a $where stdout gave status $status: $(cat err)"
        grep -q "cannot write to standard output" err || fail "$command to a $where stdout: no reason given: $(cat err)"
      done
    done
    ;;
  descriptors)
    # An open descriptor as the output is checked as the file behind it is.
    mkdir -p drive/quorvelt
    cp "$drive"/quorvelt/*.DAT drive/quorvelt/
    cp k.keys saved
    cp drive/quorvelt/1RESARY.DAT values.saved
    "$bin" --headless --keys k.keys --snapshot /dev/fd/5 5<> k.keys > /dev/null 2> err
    [[ $? == 2 ]] || fail "the key file through fd 5 was not refused: $(cat err)"
    grep -q "would overwrite the key file" err || fail "fd 5 on the key file: no reason given: $(cat err)"
    cmp -s k.keys saved || fail "the key file was written through fd 5"
    "$bin" --headless --keys k.keys --snapshot /dev/stdout --png x.png > x.png 2> err
    [[ $? == 2 ]] || fail "stdout and --png on one file was not refused: $(cat err)"
    grep -q "is the same file as" err || fail "stdout and --png on one file: no reason given: $(cat err)"
    "$bin" --headless --keys k.keys --drive-c drive --snapshot /dev/fd/5 5>> drive/quorvelt/1RESARY.DAT > /dev/null 2> err
    [[ $? == 2 ]] || fail "a value file through fd 5 was not refused: $(cat err)"
    "$bin" design astable --frequency 1k --drive-c drive --spice /dev/stdout >> drive/quorvelt/1RESARY.DAT 2> err
    [[ $? == 2 ]] || fail "design --spice /dev/stdout into a value file was not refused: $(cat err)"
    cmp -s drive/quorvelt/1RESARY.DAT values.saved || fail "a value file was written through a descriptor"
    run 0 --keys k.keys --snapshot /dev/fd/5 5> fd5.snap
    cmp -s fd5.snap good.snap || fail "the snapshot through fd 5 differs"
    ;;
  swap)
    # Drive C:'s own links and hard links count as drive C:.
    mkdir -p drive/quorvelt
    cp "$drive"/quorvelt/*.DAT drive/quorvelt/
    mv drive/quorvelt/POTARRAY.DAT outside.dat
    ln -s "$work/outside.dat" drive/quorvelt/POTARRAY.DAT
    ln drive/quorvelt/1RESARY.DAT hard.dat
    cp outside.dat outside.saved
    cp hard.dat hard.saved
    run 2 --keys k.keys --drive-c drive --snapshot outside.dat
    run 2 --keys k.keys --drive-c drive --png hard.dat
    "$bin" design astable --frequency 1k --drive-c drive --spice outside.dat > /dev/null 2> err
    [[ $? == 2 ]] || fail "design --spice onto drive C:'s link target was not refused: $(cat err)"
    cmp -s outside.dat outside.saved || fail "drive C:'s link target was written"
    cmp -s hard.dat hard.saved || fail "a hard link of a value file was written"
    # An output turned into a link into drive C:, or its folder swapped,
    # between the check and the write: refused, drive C: untouched. The run
    # is kept long by a value file of zeros to scan.
    rm drive/quorvelt/5RESARY.DAT
    truncate -s 300M drive/quorvelt/5RESARY.DAT
    cp drive/quorvelt/1RESARY.DAT values.saved
    mkdir sub
    for swap in link folder; do
      rm -rf sub.old out.snap sub; mkdir sub
      "$bin" --headless --keys k.keys --drive-c drive --snapshot out.snap --png sub/out.png > /dev/null 2> err &
      pid=$!
      sleep 0.5
      kill -0 $pid 2> /dev/null || { echo "SKIP (in part): the run ended before the swap"; wait $pid; continue; }
      case $swap in
        link) ln -s drive/quorvelt/1RESARY.DAT out.snap ;;
        folder) mv sub sub.old; ln -s drive/quorvelt sub ;;
      esac
      wait $pid
      status=$?
      [[ $status == 1 ]] || fail "a $swap swapped in after the check gave status $status: $(cat err)"
      grep -q "not the file it was" err || fail "a $swap swapped in: no reason given: $(cat err)"
    done
    cmp -s drive/quorvelt/1RESARY.DAT values.saved || fail "a value file was overwritten through the swap"
    [[ ! -e drive/quorvelt/out.png ]] || fail "a picture was written into drive C:"
    ;;
  *) echo "unknown case $case_name"; exit 1 ;;
esac
((failures == 0))
