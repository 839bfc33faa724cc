#!/bin/bash
# The generated man pages and bash completion against the built programs:
#   check_man.sh BUILD_DIR
# Each page is silent under groff -ww, names every option the program's --help lists (in
# both languages), and the completion offers options, the choices of --type and series.
set -u
build=$(cd "$1" && pwd)
fail=0
checked=0
err() { echo "FAIL: $*"; fail=1; }
for p in tkv tkv-record tkv-convert tkv-thumbnail tkv-sim; do
  [ -x "$build/bin/$p" ] || continue
  options=$("$build/bin/$p" --help | grep -oE '^  --[a-z-]+' | sed 's/^  //')
  for page in "$build/man/man1/$p.1" "$build/man/de/man1/$p.1"; do
    [ -f "$page" ] || { err "$page missing"; continue; }
    w=$(groff -ww -z -man "$page" 2>&1)
    [ -z "$w" ] || err "$page: groff says: $w"
    text=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
    for o in $options; do
      grep -qe "$o" <<<"$text" || err "$page lacks $o"
    done
    # name, synopsis, description, options, exit status, files, example (and see also)
    checked=$((checked + 1))
    n=$(grep -c '^\.SH' "$page")
    [ "$n" -ge 7 ] || err "$page has only $n sections"
  done
done

echo "man pages checked: $checked"
# A translation that falls behind the table (an option missing, one too many) stops the
# build with the option's name.
gen="$(dirname "$0")/../../tools/tkv-man/generate.py"
pages="$(dirname "$0")/../../tools/tkv-man/pages"
tmp=$(mktemp -d)
grep -v $'^option\tlisten-linger\t' "$pages/tkv-record.en.options" > "$tmp/missing"
{ cat "$pages/tkv-record.en.options"; printf 'option\tgone\t\tx\n'; } > "$tmp/extra"
for case in "missing:option --listen-linger not translated" "extra:option --gone is no longer in the program"; do
  file=${case%%:*} want=${case#*:}
  out=$(python3 "$gen" man "$build/bin/tkv-record" de en "$pages/tkv-record.en.in" "$tmp/$file" 0 0 "$tmp/out.1" 2>&1) \
    && err "a translation with an option $file was taken"
  grep -qF "$want" <<<"$out" || err "translation $file: wanted \"$want\", got: $out"
done
rm -rf "$tmp"

comp=/usr/share/bash-completion/bash_completion
if [ ! -f "$comp" ]; then
  echo "bash-completion not installed: completion not checked (scripts/setup installs it)"
  exit $fail
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/ofen1.HED" "$work/ofen1.DAT" "$work/notiz.txt"
# complete PROGRAM WORDS...: the completion of the last word, one a line.
complete_words() {
  local prog=$1; shift
  (cd "$work" && bash -c '
    source '"$comp"'
    source "$1/completions/$2"
    shift 2
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    "_${COMP_WORDS[0]//-/_}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$build" "$prog" "$prog" "$@")
}
expect() {   # expect WANTED PROGRAM WORDS...
  local want=$1; shift
  got=$(complete_words "$@")
  grep -qxF -- "$want" <<<"$got" || err "completion of '$*': wanted '$want', got: $(echo $got)"
}
expect_not() {
  local unwanted=$1; shift
  got=$(complete_words "$@")
  ! grep -qxF -- "$unwanted" <<<"$got" || err "completion of '$*' offers '$unwanted'"
}
expect --type tkv-record --ty
expect --listen-linger tkv-record --listen-l
expect QX8100/8200 tkv-record --type QX
expect 'sonstiges\ Messgerät' tkv-record --type s
expect ofen1.HED tkv-record --count 10 of
expect_not notiz.txt tkv-record ""
expect ofen1.DAT tkv ""
expect sine tkv-sim --wave s
expect --silence-after tkv-sim --sil
expect --size tkv-thumbnail --si
expect notiz.txt tkv-record --listen-token-file no
exit $fail
