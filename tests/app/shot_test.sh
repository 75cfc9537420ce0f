#!/usr/bin/env bash
# The screenshot option: the client writes PNGs of the window's size, prints
# one "[shot] disimpan ke" line per picture and quits with status 0.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$dir/user"
fail() { echo "FAIL: $*"; exit 1; }

png_size() {  # prints "W H" of a PNG file
  local b
  b=($(od -An -tu1 -j16 -N8 "$1"))
  echo $(( (b[0]<<24) | (b[1]<<16) | (b[2]<<8) | b[3] )) $(( (b[4]<<24) | (b[5]<<16) | (b[6]<<8) | b[7] ))
}

out=$(timeout 60 "$bin" --shot "$dir/a.png" --wait 0.5); rc=$?
[ $rc -eq 0 ] || fail "exit status $rc"
echo "$out" | grep -qx "\[shot\] disimpan ke $dir/a.png" || fail "no [shot] line: $out"
[ "$(head -c 8 "$dir/a.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
[ "$(png_size "$dir/a.png")" = "1280 720" ] || fail "size $(png_size "$dir/a.png")"

out=$(timeout 60 "$bin" --shot "$dir/b.png" --wait 0.2 --shots 3); rc=$?
[ $rc -eq 0 ] || fail "exit status $rc with --shots 3"
for k in 0 1 2; do
  [ -s "$dir/b_$k.png" ] || fail "missing b_$k.png"
  echo "$out" | grep -qx "\[shot\] disimpan ke $dir/b_$k.png" || fail "no line for b_$k.png"
done
[ ! -e "$dir/b.png" ] || fail "b.png should not exist"
echo "1 passed, 0 failed"
