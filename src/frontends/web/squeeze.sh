#!/bin/sh
# The page's own scripts and style sheet without their comment lines and
# indentation: the page is held under 2 MB, and the module takes nearly all
# of it. Neither file spans a template string or a string over lines.
#   squeeze.sh IN OUT
set -eu
in=$1 out=$2
tmp="$out.tmp.$$"
trap 'rm -f "$tmp"' EXIT
case "$in" in
  *.js) sed -e '/^[[:space:]]*\/\//d' -e 's/^[[:space:]]*//' "$in" > "$tmp" ;;
  *.css) sed -e '/^[[:space:]]*\/\*.*\*\/[[:space:]]*$/d' -e '/^[[:space:]]*\/\*/,/\*\//d' -e 's/^[[:space:]]*//' "$in" > "$tmp" ;;
  *) cp "$in" "$tmp" ;;
esac
mv "$tmp" "$out"
