#!/bin/bash
# --help follows the locale in every command-line program:
#   check_help.sh BUILD_DIR SOURCE_DIR
# A table of program × environment → a line the usage text must hold; every option text of
# the other language's translation file (the one its man page is made from) is in --help;
# tkv-record's messages in both languages; and man-db finds the page of each language in the
# build's man tree.
set -u
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
fail=0
err() { echo "FAIL: $*"; fail=1; }
help_of() {   # help_of PROGRAM ENV...: the usage text in that environment
  local p=$1; shift
  env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$@" "$build/bin/$p" --help 2>&1
}

en='LANG=en_US.UTF-8'; de='LANG=de_DE.UTF-8'; c='LANG=C'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
while IFS='|' read -r p environment want; do
  [ -n "$p" ] || continue
  [ -x "$build/bin/$p" ] || { err "$p not built"; continue; }
  # shellcheck disable=SC2086
  got=$(help_of "$p" $environment)
  grep -qxF -- "$want" <<<"$got" || err "$p under '$environment': no line '$want'"
done <<TABLE
tkv|$en|Usage: tkv [options] [SERIES]
tkv|$en|  --version     print the program's version
tkv|$de|Aufruf: tkv [Optionen] [MESSREIHE]
tkv|$de|  --version     die Programmversion ausgeben
tkv|$c|Aufruf: tkv [Optionen] [MESSREIHE]
tkv|LANG=C.UTF-8 LANGUAGE=en|Aufruf: tkv [Optionen] [MESSREIHE]
tkv|LANG=de_DE.UTF-8 LANGUAGE=en_GB:de|Usage: tkv [options] [SERIES]
tkv|LANG=en_US.UTF-8 LANGUAGE=de:en|Aufruf: tkv [Optionen] [MESSREIHE]
tkv|LANG=de_DE.UTF-8 LC_ALL=en_GB.UTF-8|Usage: tkv [options] [SERIES]
tkv-record|$en|Usage: tkv-record [options] SERIES
tkv-record|$en|  --quiet               no line per reading on the standard output
tkv-record|$en|                        more (default 30, 0 = end at once)
tkv-record|$de|Aufruf: tkv-record [Optionen] MESSREIHE
tkv-record|$de|  --quiet               keine Zeile je Messung auf der Standardausgabe
tkv-record|$c|  --quiet               keine Zeile je Messung auf der Standardausgabe
tkv-convert|$en|  --out DIR      write the CSV files into this folder
tkv-convert|$en|Exit status: 0 all converted, 1 at least one series not, 2 wrong arguments.
tkv-convert|$de|  --out ORDNER   CSV-Dateien in diesen Ordner schreiben
tkv-convert|$c|Aufruf: tkv-convert [--out ORDNER] [--force] [--info] MESSREIHE_ODER_ORDNER...
tkv-thumbnail|$en|Usage: tkv-thumbnail -s SIZE INPUT OUTPUT
tkv-thumbnail|$de|Aufruf: tkv-thumbnail -s GRÖSSE EINGABE AUSGABE
tkv-thumbnail|$c|Aufruf: tkv-thumbnail -s GRÖSSE EINGABE AUSGABE
tkv-sim|$en|Usage: tkv-sim [options]
tkv-sim|$en|  --unit U            C or F; default C
tkv-sim|$de|Aufruf: tkv-sim [Optionen]
tkv-sim|$de|  --unit U            C oder F; Vorgabe C
tkv-sim|$de|Störungen:
tkv-sim|$c|  --unit U            C oder F; Vorgabe C
TABLE

# The other language's option texts, as its man page has them, are what --help shows there
# (broken into lines, so compared with the blanks run together).
squeeze() { tr -s ' \n' '  '; }
for entry in tkv:en tkv-record:en tkv-convert:en tkv-thumbnail:en tkv-sim:de; do
  p=${entry%%:*} lang=${entry#*:}
  [ "$p" = tkv-thumbnail ] && continue   # its usage text names the option in the synopsis only
  [ "$lang" = en ] && environment=$en || environment=$de
  # shellcheck disable=SC2086
  text=$(help_of "$p" $environment | squeeze)
  n=0
  while IFS=$'\t' read -r kind name value words; do
    case $kind in
      option) want="--$name${value:+ $value} $words" ;;
      heading) want=$value ;;
      *) continue ;;
    esac
    n=$((n + 1))
    want=$(printf '%s' "$want" | squeeze)
    grep -qF -- "$want" <<<"$text" || err "$p --help ($lang) lacks \"$want\""
  done < "$src/tools/tkv-man/pages/$p.$lang.options"
  [ "$n" -gt 0 ] || err "$p.$lang.options: no option read"
  echo "$p ($lang): $n option texts found in --help"
done

# tkv-record's messages follow the language too (the program's catalogue); the other
# programs' errors stay German.
while IFS='|' read -r environment args want; do
  [ -n "$environment" ] || continue
  # shellcheck disable=SC2086
  got=$(env -i PATH=/usr/bin:/bin XDG_CONFIG_HOME="$tmp" $environment "$build/bin/tkv-record" $args 2>&1)
  grep -qxF -- "$want" <<<"$got" || err "tkv-record $args under '$environment': no line '$want', got: $got"
done <<TABLE
$en|--count 5|tkv-record: No series given
$en|--count 5|Usage: tkv-record [options] SERIES (tkv-record --help)
$en|--bogus x|tkv-record: Unknown option: --bogus
$en|--count x y|tkv-record: The number of values must lie between 1 and 10000
$en|--port /dev/null $tmp/x|tkv-record: Unknown instrument type "kein" (QX9100/9200, QX8100/8200, sonstiges Messgerät; --type)
$en|--listen 0 --listen-token-file $tmp/nokey $tmp/x|tkv-record: The key file "$tmp/nokey" cannot be read: The file does not exist.
$de|--count 5|tkv-record: Keine Messreihe angegeben
$de|--count 5|Aufruf: tkv-record [Optionen] MESSREIHE (tkv-record --help)
$de|--count x y|tkv-record: Die Anzahl der Messwerte darf zw. 1 und 10000 liegen
$c|--bogus x|tkv-record: Unbekannte Option: --bogus
$c|--port /dev/null $tmp/x|tkv-record: Unbekannter Messgerätetyp "kein" (QX9100/9200, QX8100/8200, sonstiges Messgerät; --type)
TABLE

# man-db picks the page by language: man1 for English, de/man1 for German.
for p in tkv tkv-record tkv-convert tkv-thumbnail tkv-sim; do
  got=$(MANPATH="$build/man" man -L en -w "$p" 2>/dev/null)
  [ "$got" = "$build/man/man1/$p.1" ] || err "man -L en -w $p: $got"
  got=$(MANPATH="$build/man" man -L de -w "$p" 2>/dev/null)
  [ "$got" = "$build/man/de/man1/$p.1" ] || err "man -L de -w $p: $got"
done
[ "$fail" = 0 ] && echo "--help in both languages and the pages of both found"
exit $fail
