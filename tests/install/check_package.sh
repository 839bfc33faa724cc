#!/bin/bash
# The Debian package installed, used and purged on this machine (root only):
#   check_package.sh SOURCE_DIR
# Takes the newest build-deb/tkv_*.deb that scripts/package made; skips with a line (77)
# when not run as root or when no package has been built.
set -u
src=$(cd "$1" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing the package needs root"
  exit 77
fi
deb=$(ls -t "$src"/build-deb/tkv_*.deb 2>/dev/null | head -n1)
if [ -z "$deb" ]; then
  echo "skipped: no package built (scripts/package makes build-deb/tkv_<version>_<arch>.deb)"
  exit 77
fi
fail=0
err() { echo "FAIL: $*"; fail=1; }
export DEBIAN_FRONTEND=noninteractive
if dpkg-query -W -f='${Status}' tkv 2>/dev/null | grep -q "install ok installed"; then
  echo "tkv was installed already: purged first"
  apt-get remove --purge -y -qq tkv >/dev/null
fi
echo "apt-get install $deb"
apt-get install -y -qq "$deb" > /tmp/tkv-package-install.log 2>&1 || { cat /tmp/tkv-package-install.log; err "apt-get install failed"; exit 1; }
list=$(mktemp)
trap 'rm -f "$list"' EXIT
dpkg -L tkv > "$list"
echo "installed: $(wc -l < "$list") paths"

v=$(QT_QPA_PLATFORM=offscreen /usr/bin/tkv --version 2>&1)
echo "tkv --version: $v"
grep -q "2\.[0-9]" <<<"$v" || err "tkv --version says: $v"
for p in tkv tkv-record tkv-convert tkv-sim tkv-thumbnail; do
  page=$(man -w "$p" 2>&1) && echo "man -w $p: $page" || err "man -w $p: $page"
  page=$(man -L de -w "$p" 2>&1)
  [[ $page == */de/* ]] || err "man -L de -w $p: $page"
  [ -f "/usr/share/bash-completion/completions/$p" ] || err "no completion for $p"
done
grep -qx "application/x-tkv-series" /usr/share/mime/types || err "the MIME type is not known"
mime=$(cd /tmp && printf 'TKV' > tkv-pkg-probe.HED && xdg-mime query filetype tkv-pkg-probe.HED 2>/dev/null; rm -f /tmp/tkv-pkg-probe.HED)
echo "MIME type of a .HED file: ${mime:-(xdg-mime not installed)}"
[ -z "$mime" ] || [ "$mime" = application/x-tkv-series ] || err "a .HED file is $mime"
[ -f /usr/lib/systemd/system/tkv-record@.service ] || [ -f /lib/systemd/system/tkv-record@.service ] \
  || err "no tkv-record@.service"
command -v appstreamcli >/dev/null && { appstreamcli validate --no-net /usr/share/metainfo/de.tkv.tkv.metainfo.xml >/dev/null || err "installed metainfo not valid"; }

echo "apt-get remove --purge tkv"
apt-get remove --purge -y -qq tkv > /tmp/tkv-package-remove.log 2>&1 || { cat /tmp/tkv-package-remove.log; err "purge failed"; }
left=0
while IFS= read -r path; do
  [ "$path" = /. ] && continue   # dpkg lists the root folder too
  [ -e "$path" ] || [ -L "$path" ] || continue
  # A folder stays when another package owns it too (/usr/bin, /usr/share/man/man1).
  [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
  err "left behind: $path"
  left=$((left + 1))
done < "$list"
grep -qx "application/x-tkv-series" /usr/share/mime/types && err "the MIME type is still known after the purge"
echo "after the purge: $left of $(wc -l < "$list") paths left behind"
exit $fail
