#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, checks it with
# lintian, checks its desktop entry, metainfo and manual pages, unpacks it
# into a temporary root and runs what was unpacked: both programs' command
# lines, the batch tool through a save, a load and a print, and the desktop
# program under a private Xvfb as an unprivileged user whose program folder
# cannot be written, driven by key events, to show that its save lands in the
# user's data folder and loads back, and a copy of the executable alone, run
# from a folder of its own, loads that filling and prints it to a PDF through
# the print dialog. The screenshot of the metainfo is taken
# of that window, into BUILD_DIR/screenshot/.
#   scripts/package_test.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
user=${VKT_TEST_USER:-nobody}

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

echo "-- cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "no library dependencies from the binaries"
dpkg-deb -f "$deb" Depends | grep -q "qt6-translations-l10n" || fail "the translations are no dependency"
dpkg-deb -f "$deb" Depends | grep -q "libssl" || fail "libcrypto, loaded at run time, is no dependency"
dpkg-deb -f "$deb" Depends | grep -q "libqt6printsupport6" || fail "Qt's print support is no dependency"
contents=$(dpkg-deb -c "$deb")
! grep -q "/usr/lib/" <<<"$contents" || fail "the package installs libraries of its own"

echo "-- lintian"
# Every error and warning fails the test but the false positives named here,
# each as the tag and its detail (an extended regular expression) with the
# reason, for example a Hungarian word of the program's texts taken for a
# misspelt English one:
#   'spelling-error-in-binary WORD SUGGESTION \[usr/bin/vkt10002\]'  # Hungarian
# None is reported today.
false_positives=()
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1) || true
faults=$(grep -E '^[EW]: ' <<<"$lintian_out" || true)
for allowed in "${false_positives[@]}"; do
  faults=$(grep -Ev "^W: vkt10002: $allowed" <<<"$faults" || true)
done
[ -z "$faults" ] || fail "lintian:
$faults"

echo "-- unpacking $(basename "$deb")"
root="$work/root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
chmod 755 "$work" "$root"
id=hu.kerekvarda.vkt10002
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null \
  || appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
for size in 48 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "$size x $size" \
    || fail "no $size pixel icon"
done
for program in vkt10002 vkt10002-batch; do
  page="$root/usr/share/man/man1/$program.1.gz"
  gzip -t "$page" || fail "no compressed manual page of $program"
  zcat "$page" | grep -q "^\.SH OPTIONS" || fail "the manual page of $program has no options"
  if command -v man >/dev/null; then
    MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "$program" || fail "man cannot show $program(1)"
  fi
done
zcat "$root/usr/share/man/man1/vkt10002.1.gz" | grep -q "local/share/vkt10002" \
  || fail "vkt10002(1) does not say where fillings live"
test -s "$root/usr/share/doc/vkt10002/copyright" || fail "no copyright file"
gzip -t "$root/usr/share/doc/vkt10002/changelog.gz" || fail "no changelog"

echo "-- the unpacked programs' command lines, without a display"
for program in vkt10002 vkt10002-batch; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --help) || fail "$program --help failed"
  grep -q -- "--version" <<<"$out" || fail "$program --help names no --version"
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --bogus >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "$program --bogus: status $status, not 2"
done

echo "-- the unpacked batch tool"
batch="$root/usr/bin/vkt10002-batch"
"$batch" --help | grep -q "^  save " || fail "--help names no save verb"
cat > "$work/script" <<SCRIPT
enter Edit1 Csomag Kft.
enter PBNumEdit7 1234567
save $work/batch.txt titok
enter Edit1 más
load $work/batch.txt titok
get Edit1
get PBNumEdit7
print $work/batch.pdf
SCRIPT
out=$("$batch" "$work/script")
grep -qx "Edit1=Csomag Kft." <<<"$out" || fail "batch load: $out"
grep -q "^pages: " <<<"$out" || fail "batch print: $out"
head -c 5 "$work/batch.pdf" | grep -q "%PDF-" || fail "no PDF written"

echo "-- the unpacked desktop program, its folder not writable"
home="$work/home"
mkdir -p "$home/run"
chmod 700 "$home/run"
if [ "$(id -u)" -eq 0 ]; then
  chown -R "$user" "$home"
else
  # Not the superuser: the unpacked root is this user's own, so it is made
  # read-only and the program runs as this user.
  chmod -R a-w "$root"
  user=""
fi
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# Runs the command in place of the shell that calls it (started with "&",
# its process id is the program's own).
exec_as_user() {
  local env=(env -i HOME="$home" XDG_RUNTIME_DIR="$home/run" DISPLAY="$DISPLAY" LANG=C.UTF-8 PATH=/usr/bin:/bin)
  if [ -n "$user" ]; then
    exec setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups "${env[@]}" "$@"
  else
    exec "${env[@]}" "$@"
  fi
}
# Waits for a window whose title matches, then gives it the keyboard.
focus() {
  local wid
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1) || fail "no window \"$1\""
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  sleep 0.3
}
start() {
  exec_as_user "$root/usr/bin/vkt10002" &
  app_pid=$!
  focus "^VKT10002 "
}
# Ctrl+Q ends the program (everything is saved, so nothing is asked).
stop() {
  focus "^VKT10002 "
  xdotool key ctrl+q
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then fail "Ctrl+Q did not end the program"; fi
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}
saved="$home/.local/share/vkt10002/VKT10002.txt"

# First run: Tab leads from the focus holder over the tabs to the first field
# of section I, the taxpayer's name; Ctrl+S saves.
start
xdotool key Tab Tab
xdotool type --delay 40 "Csomagteszt"
xdotool key ctrl+s
focus "Kérek egy jelszót"
xdotool type --delay 40 "titok"
xdotool key Tab
xdotool type --delay 40 "titok"
xdotool key Return
for _ in $(seq 100); do [ -s "$saved" ] && break; sleep 0.1; done
[ -s "$saved" ] || fail "no filling in the user's data folder"
[ ! -e "$root/usr/bin/VKT10002.txt" ] || fail "a filling beside the program"
# The screenshot of the metainfo: the window as the first run leaves it.
shots="$build/screenshot"
mkdir -p "$shots"
focus "^VKT10002 "
import -window "$(xdotool search --onlyvisible --name "^VKT10002 " | head -1)" "$shots/$id.png"
[ "$(identify -format '%w %h %k' "$shots/$id.png")" != "" ] || fail "no screenshot"
colours=$(identify -format '%k' "$shots/$id.png")
[ "$colours" -gt 64 ] || fail "the screenshot shows no window ($colours colours)"
stop

# Second run: Ctrl+L loads it back, Ctrl+S saves it again under another
# password (typed twice, over the one offered); the batch tool reads that file, so it shows what the second run
# had loaded.
start
xdotool key ctrl+l
focus "Jelszóellenőrzés"
xdotool type --delay 40 "titok"
xdotool key Return
sleep 0.5
cp "$saved" "$work/first.txt"
focus "^VKT10002 "
xdotool key ctrl+s
focus "Kérek egy jelszót"
xdotool type --delay 40 "masik"
xdotool key Tab
xdotool type --delay 40 "masik"
xdotool key Return
for _ in $(seq 100); do cmp -s "$saved" "$work/first.txt" || break; sleep 0.1; done
stop
printf 'load %s masik\ndump\n' "$saved" > "$work/check"
out=$("$batch" "$work/check")
grep -q "^Edit[0-9]*=Csomagteszt$" <<<"$out" || fail "the saved filling did not load back: $out"

# Third run: a copy of the executable alone, in a folder of its own that it
# may write (a USB stick), with the filling copied beside it. Ctrl+L loads
# it, Ctrl+P goes past the findings ("Nyomtatás így is") to the preview,
# whose Ctrl+P opens the print dialog; its file printer writes the PDF where
# the dialog offers it.
copy="$work/copy"
mkdir -p "$copy"
cp "$root/usr/bin/vkt10002" "$copy/"
cp "$saved" "$copy/VKT10002.txt"
[ -z "$user" ] || chown -R "$user" "$copy"
exec_as_user "$copy/vkt10002" &
app_pid=$!
focus "^VKT10002 "
xdotool key ctrl+l
focus "Jelszóellenőrzés"
xdotool type --delay 40 "masik"
xdotool key Return
sleep 0.5
focus "^VKT10002 "
xdotool key ctrl+p
sleep 1
xdotool key shift+Tab space
focus "^Előnézet$"
xdotool key ctrl+p
focus "^Nyomtatás$"
xdotool key Return
pdf=""
for _ in $(seq 300); do
  pdf=$(find "$home" "$copy" -name '*.pdf' | head -1)
  [ -n "$pdf" ] && pdftotext "$pdf" - 2>/dev/null | grep -q "Csomagteszt" && break
  sleep 0.1
done
[ -n "$pdf" ] || fail "the copied program printed no PDF"
text=$(pdftotext "$pdf" - 2>&1 || true)
grep -q "Csomagteszt" <<<"$text" || fail "the PDF the copy printed ($pdf) does not show the loaded return: $(head -c 600 <<<"$text")"
focus "^Előnézet$"
xdotool key Escape
stop
echo "-- package test passed"
