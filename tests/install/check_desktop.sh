#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it the way a Linux desktop sees it:
# the desktop entry is valid, a series' header is of the type application/x-tkv-series
# (any letter case of .HED), TKV is the program for that type, and opening a series with
# gio and with xdg-open starts "tkv" with the series' path. The "tkv" started is a stand-in
# on PATH that writes down its arguments.
#
#     check_desktop.sh BUILD_DIR PREFIX
#
# Exit 77 (skipped) when a desktop tool is missing (scripts/setup installs them).
set -euo pipefail
build="$1"
prefix="$2"

for tool in update-mime-database update-desktop-database desktop-file-validate xdg-mime xdg-open gio mimetype; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool missing"
    exit 77
  fi
done

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
share="$prefix/share"
[ -f "$share/mime/packages/tkv.xml" ] || fail "share/mime/packages/tkv.xml not installed"

desktop-file-validate "$share/applications/tkv.desktop" || fail "desktop-file-validate: tkv.desktop"
update-mime-database "$share/mime" 2>/dev/null
update-desktop-database "$share/applications"

# A desktop of its own: nothing of the user's settings, the temporary install first.
home="$prefix/home"
mkdir -p "$home" "$prefix/stand-in" "$prefix/series"
cat > "$prefix/stand-in/tkv" <<'STANDIN'
#!/bin/sh
for a in "$@"; do printf '%s\n' "$a"; done > "$TKV_ARGS"
STANDIN
chmod +x "$prefix/stand-in/tkv"
desk=(env -i "PATH=$prefix/stand-in:/usr/bin:/bin" "HOME=$home" "XDG_DATA_HOME=$home/.local/share"
      "XDG_CONFIG_HOME=$home/.config" "XDG_DATA_DIRS=$share:/usr/share" "TKV_ARGS=$prefix/args"
      "GIO_USE_VFS=local" "DBUS_SESSION_BUS_ADDRESS=disabled:")

header=$'-2500\r\n01000\r\n-00500\r\n00010\r\n00003\r\n'
series="$prefix/series"
for name in "Ofen1.HED" "ofen2.hed" "Ofen 3.Hed"; do
  printf '%s' "$header" > "$series/$name"
  type=$("${desk[@]}" xdg-mime query filetype "$series/$name")
  echo "xdg-mime query filetype $name: $type"
  [ "$type" = "application/x-tkv-series" ] || fail "$name is of type $type"
done
# The type comes from the name alone: neither the values file nor a text file that
# begins like a header is a series.
printf '0,20.5\r\n' > "$series/Ofen1.DAT"
printf '%s' "$header" > "$series/zahlen.txt"
for name in Ofen1.DAT zahlen.txt; do
  type=$("${desk[@]}" xdg-mime query filetype "$series/$name")
  echo "xdg-mime query filetype $name: $type"
  [ "$type" != "application/x-tkv-series" ] || fail "$name counts as a series"
done

default=$("${desk[@]}" xdg-mime query default application/x-tkv-series)
echo "xdg-mime query default application/x-tkv-series: $default"
[ "$default" = "tkv.desktop" ] || fail "the program for a series is '$default'"

# A double click: the file manager's way (gio) and the generic one (xdg-open).
opened() {
  local want="$1"
  for _ in $(seq 1 100); do
    [ -s "$prefix/args" ] && break
    sleep 0.1
  done
  [ -s "$prefix/args" ] || fail "$2 did not start tkv"
  local got
  got=$(cat "$prefix/args")
  echo "$2 started: tkv '$got'"
  [ "$got" = "$want" ] || fail "$2 started tkv with '$got' instead of '$want'"
}
rm -f "$prefix/args"
"${desk[@]}" gio open "$series/Ofen 3.Hed"
opened "$series/Ofen 3.Hed" "gio open"
rm -f "$prefix/args"
# xdg-open hands a file to a program only when a display is named; none is needed to be there.
"${desk[@]}" DISPLAY=:4711 xdg-open "$series/ofen2.hed"
opened "$series/ofen2.hed" "xdg-open"

rm -rf "$prefix"
echo "desktop integration: ok"
