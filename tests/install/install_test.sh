#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses it from there: a headless
# design and `trilloben design` on the installed value files, the window from
# the installed module, the desktop entry and its icon; then makes the Debian
# package and checks its dependencies, its files and that it runs unpacked.
#   install_test.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
export LC_ALL=C.UTF-8
work=$(mktemp -d)
xvfb_pid=''
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# An astable design at 1000 Hz with 5 % resistors: R1 is 13 000 ohms on the
# shipped values (the results panel's worked example).
astable_keys=$'\n1\n1000\n5\n'

# check_prefix PREFIX WHAT: the program installed under PREFIX designs from there.
check_prefix() {
  local prefix=$1 what=$2 out
  for f in bin/trilloben share/trilloben/drive-c/quorvelt/{POTARRAY,1RESARY,5RESARY,10RESARY}.DAT \
           share/man/man1/trilloben.1 share/applications/trilloben.desktop \
           share/icons/hicolor/scalable/apps/trilloben.svg; do
    [ -f "$prefix/$f" ] || fail "$what: $f is not installed"
  done
  compgen -G "$prefix/lib*/trilloben/trilloben-window.so" > /dev/null ||
    compgen -G "$prefix/lib/*/trilloben/trilloben-window.so" > /dev/null || fail "$what: no window module"

  printf '%s' "$astable_keys" > "$work/astable.keys"
  "$prefix/bin/trilloben" --headless --keys "$work/astable.keys" --snapshot "$work/snapshot" > /dev/null
  [ $? -eq 3 ] || fail "$what: the headless design did not end waiting at the results"
  grep -q "^               ZEVA - TRILLOBEN ASTABLE MULTIVIBRATOR *$" "$work/snapshot" ||
    fail "$what: the headless results have no title on row 1"
  grep -q "^   R1     13 KΩ" "$work/snapshot" || fail "$what: the headless results do not show R1 as 13 KΩ"

  out=$("$prefix/bin/trilloben" design astable --frequency 1000 --tolerance 5) ||
    fail "$what: trilloben design failed"
  grep -q "^R1     13 kΩ$" <<< "$out" || fail "$what: trilloben design does not give R1 = 13 kΩ"
}

# The installed copy of the value files is the one read: a 5 % file with
# 12 000 ohms as the nearest value makes R1 12 000.
check_reads_its_own_values() {
  local prefix=$1 what=$2 out
  printf '100\n12000\n1000000\n' > "$work/one.txt"
  "$prefix/bin/trilloben" values make "$work/one.txt" "$prefix/share/trilloben/drive-c/quorvelt/5RESARY.DAT" \
    > /dev/null || { fail "$what: values make failed"; return; }
  out=$("$prefix/bin/trilloben" design astable --frequency 1000 --tolerance 5)
  grep -q "^R1     12 kΩ$" <<< "$out" || fail "$what: the design did not read the installed value files"
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || {
  cat "$work/install.log"
  fail "cmake --install failed"
}
check_prefix "$prefix" "install"

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/trilloben.desktop" || fail "the desktop entry does not validate"
else
  fail "desktop-file-validate is missing (Debian package desktop-file-utils)"
fi
grep -qx "Exec=trilloben" "$prefix/share/applications/trilloben.desktop" || fail "the desktop entry does not start trilloben"
grep -qx "Icon=trilloben" "$prefix/share/applications/trilloben.desktop" || fail "the desktop entry names another icon"
if command -v convert > /dev/null; then
  convert "$prefix/share/icons/hicolor/scalable/apps/trilloben.svg" "$work/icon.png" || fail "the icon does not render"
fi

# The installed program finds its installed window module.
if command -v Xvfb > /dev/null && command -v xdotool > /dev/null; then
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5> "$work/display" 2> /dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ -s "$work/display" ]; then
    DISPLAY=":$(cat "$work/display")" SDL_AUDIODRIVER=dummy "$prefix/bin/trilloben" --window > "$work/window.log" 2>&1 &
    window_pid=$!
    # A busy machine's new server can refuse a first client: xdotool is
    # asked again until the window shows or 20 s have passed.
    DISPLAY=":$(cat "$work/display")" timeout 20 sh -c \
      'until xdotool search --sync --onlyvisible --name "^trilloben\$" > /dev/null 2>&1; do sleep 0.5; done' ||
      { fail "the installed program opened no window"; cat "$work/window.log"; }
    kill "$window_pid" 2> /dev/null
    wait "$window_pid" 2> /dev/null
  else
    fail "Xvfb did not start"
  fi
fi

check_reads_its_own_values "$prefix" "install"

# The Debian package.
if command -v dpkg-shlibdeps > /dev/null; then
  (cd "$work" && cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake") > "$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    fail "cpack -G DEB failed"
  }
  deb=$(compgen -G "$work/deb/trilloben_*.deb" | head -n 1)
  if [ -n "$deb" ]; then
    depends=$(dpkg-deb -f "$deb" Depends)
    libs="libc6 libstdc++6 libsdl2-2.0-0"
    # libpng only when the program maps it: a build may link it in.
    if readelf -d "$build/trilloben" | grep -q 'NEEDED.*libpng16'; then libs="$libs libpng16-16"; fi
    for lib in $libs; do
      grep -q "\b$lib\b" <<< "$depends" || fail "the package does not depend on $lib: $depends"
    done
    [ "$(dpkg-deb -f "$deb" Recommends)" = ngspice ] || fail "the package does not recommend ngspice"
    dpkg-deb -c "$deb" > "$work/contents"
    grep -q ' ./usr/bin/trilloben$' "$work/contents" || fail "the package has no /usr/bin/trilloben"
    dpkg-deb -x "$deb" "$work/unpacked"
    check_prefix "$work/unpacked/usr" "package"
  fi
else
  fail "dpkg-shlibdeps is missing (Debian package dpkg-dev)"
fi

if ((failures > 0)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "installed, packaged and run from both"
