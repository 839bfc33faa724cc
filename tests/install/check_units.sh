#!/bin/bash
# The systemd template tkv-record@.service, two instances at once:
#   check_units.sh BUILD_DIR SOURCE_DIR
# systemd-analyze verify checks the unit (an instance of it, pointing at the built
# tkv-record). Then two simulators stand in for two instruments; for each a file
# /etc/tkv/<instance>.conf is written (here in a temporary folder) and the recorder is
# started with the command line systemd makes of ExecStart and that file: ${VAR} one
# argument, $VAR split at blanks. Both series must be complete.
set -u
build=$(cd "$1" && pwd)
unit="$2/resources/systemd/tkv-record@.service"
fail=0
err() { echo "FAIL: $*"; fail=1; }
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

if command -v systemd-analyze >/dev/null; then
  for instance in ofen1 kuehl2; do
    sed "s|/usr/bin/tkv-record|$build/bin/tkv-record|" "$unit" > "$work/tkv-record@$instance.service"
    out=$(SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no "$work/tkv-record@$instance.service" 2>&1)
    rc=$?
    # Only what concerns our unit (verify also reports on the host's units it loads).
    out=$(grep -F "tkv-record@" <<<"$out")
    [ "$rc" -eq 0 ] && [ -z "$out" ] && echo "systemd-analyze verify tkv-record@$instance.service: no remarks" \
      || err "systemd-analyze verify: $out"
  done
else
  echo "systemd-analyze not installed: the unit is not verified (scripts/setup installs systemd)"
fi

# ExecStart of the unit with the variables of a conf file, one argument a line.
exec_start() {
  local conf=$1 line word name value
  declare -A env=()
  while IFS= read -r line; do
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    [[ $line =~ ^([A-Za-z_][A-Za-z0-9_]*)=(.*)$ ]] || { err "$conf: bad line $line"; return; }
    env[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
  done < "$conf"
  line=$(grep -m1 '^ExecStart=' "$unit")
  for word in ${line#ExecStart=}; do
    if [[ $word =~ ^\$\{([A-Za-z_][A-Za-z0-9_]*)\}$ ]]; then
      printf '%s\n' "${env[${BASH_REMATCH[1]}]-}"
    elif [[ $word =~ ^\$([A-Za-z_][A-Za-z0-9_]*)$ ]]; then
      for value in ${env[${BASH_REMATCH[1]}]-}; do printf '%s\n' "$value"; done
    else
      printf '%s\n' "${word/\/usr\/bin\/tkv-record/$build/bin/tkv-record}"
    fi
  done
}

start_sim() {   # start_sim NAME ARGS...: the simulator's device, once it has named it
  local name=$1; shift
  "$build/bin/tkv-sim" "$@" > "$work/$name.sim" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 600); do
    [ -s "$work/$name.sim" ] && { head -n1 "$work/$name.sim"; return; }
    sleep 0.1
  done
}
mkdir -p "$work/etc/tkv" "$work/srv" "$work/config"
dev1=$(start_sim ofen1 --interval 0.1 --wave sine --base 60)
dev2=$(start_sim kuehl2 --interval 0.1 --base -10)
[ -n "$dev1" ] && [ -n "$dev2" ] || { err "a simulator named no device"; exit 1; }
cat > "$work/etc/tkv/ofen1.conf" <<CONF
# Ofen 1
PORT=$dev1
TYPE=QX9100/9200
INTERVAL=0.2
COUNT=5
SERIES=$work/srv/ofen1
OPTIONS=--start now --overwrite
CONF
cat > "$work/etc/tkv/kuehl2.conf" <<CONF
PORT=$dev2
TYPE=QX9100/9200
INTERVAL=0.3
COUNT=4
SERIES=$work/srv/kuehl 2
OPTIONS=--start now --quiet
CONF
declare -A rec=()
for instance in ofen1 kuehl2; do
  mapfile -t cmd < <(exec_start "$work/etc/tkv/$instance.conf")
  echo "tkv-record@$instance: ${cmd[*]}"
  XDG_CONFIG_HOME="$work/config" timeout 120 "${cmd[@]}" > "$work/$instance.out" 2> "$work/$instance.err" &
  rec[$instance]=$!
done
for instance in ofen1 kuehl2; do
  wait "${rec[$instance]}"; rc=$?
  [ "$rc" -eq 0 ] || err "tkv-record@$instance ended with $rc: $(cat "$work/$instance.err")"
done
n1=$(wc -l < "$work/srv/ofen1.DAT" 2>/dev/null || echo 0)
n2=$(wc -l < "$work/srv/kuehl 2.DAT" 2>/dev/null || echo 0)
echo "ofen1: $n1 values, $(wc -l < "$work/ofen1.out") lines on stdout; kuehl2: $n2 values, $(wc -l < "$work/kuehl2.out") lines (--quiet)"
# --count N measures N + 1 values, as a run in the program does.
[ "$n1" -eq 6 ] || err "ofen1 has $n1 values, not 6"
[ "$n2" -eq 5 ] || err "kuehl2 (a series name with a blank) has $n2 values, not 5"
[ -f "$work/srv/ofen1.HED" ] && [ -f "$work/srv/kuehl 2.HED" ] || err "a header is missing"
[ "$(wc -l < "$work/ofen1.out")" -eq 6 ] || err "ofen1 did not print a line per value"
[ -s "$work/kuehl2.out" ] && err "kuehl2 printed despite --quiet"
exit $fail
