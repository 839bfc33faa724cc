#!/bin/bash
# --help follows the locale in every command-line program:
#   check_help.sh BUILD_DIR SOURCE_DIR
# A table of program × environment → a line the usage text must hold; every option text of
# the other language's translation file (the one its man page is made from) is in --help;
# every program's messages in both languages, its files the same in both; and man-db finds the page of each language in the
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

# Every program's messages follow the language too (the program's catalogue): a table of
# program × locale × a faulty call → a line of its output. No display is set: tkv's errors
# need none either. German and C are the texts as they always were.
mkdir -p "$tmp/s" "$tmp/en" "$tmp/de"
cp "$src/tests/files/hed_v10.HED" "$tmp/s/s.HED"
printf '0,20.5\r\n0,21\r\n' >"$tmp/s/s.DAT"
printf '# values\nzwanzig\n' >"$tmp/s/words"
while IFS='|' read -r p environment args want; do
  [ -n "$p" ] || continue
  # shellcheck disable=SC2086
  got=$(cd "$tmp" && env -i PATH=/usr/bin:/bin XDG_CONFIG_HOME="$tmp" $environment "$build/bin/$p" $args 2>&1)
  grep -qxF -- "$want" <<<"$got" || err "$p $args under '$environment': no line '$want', got: $got"
done <<TABLE
tkv|$en|--bogus|tkv: Unknown option: --bogus
tkv|$en|--bogus|Usage: tkv [options] [SERIES] (tkv --help)
tkv|$en|a b|tkv: Give only one series
tkv|$en|--listen|tkv: The option --listen lacks its value
tkv|LANG=de_DE.UTF-8 LANGUAGE=en|--version=1|tkv: The option --version takes no value
tkv|$de|--bogus|tkv: Unbekannte Option: --bogus
tkv|$de|--bogus|Aufruf: tkv [Optionen] [MESSREIHE] (tkv --help)
tkv|$de|a b|tkv: Nur eine Messreihe angeben
tkv|$c|--listen|tkv: Zur Option --listen fehlt der Wert
tkv|$c|--bogus|Aufruf: tkv [Optionen] [MESSREIHE] (tkv --help)
tkv-record|$en|--count 5|tkv-record: No series given
tkv-record|$en|--count 5|Usage: tkv-record [options] SERIES (tkv-record --help)
tkv-record|$en|--bogus x|tkv-record: Unknown option: --bogus
tkv-record|$en|--count x y|tkv-record: The number of values must lie between 1 and 10000
tkv-record|$en|--port /dev/null $tmp/x|tkv-record: Unknown instrument type "kein" (QX9100/9200, QX8100/8200, sonstiges Messgerät; --type)
tkv-record|$en|--listen 0 --listen-token-file $tmp/nokey $tmp/x|tkv-record: The key file "$tmp/nokey" cannot be read: The file does not exist.
tkv-record|$de|--count 5|tkv-record: Keine Messreihe angegeben
tkv-record|$de|--count 5|Aufruf: tkv-record [Optionen] MESSREIHE (tkv-record --help)
tkv-record|$de|--count x y|tkv-record: Die Anzahl der Messwerte darf zw. 1 und 10000 liegen
tkv-record|$c|--bogus x|tkv-record: Unbekannte Option: --bogus
tkv-record|$c|--port /dev/null $tmp/x|tkv-record: Unbekannter Messgerätetyp "kein" (QX9100/9200, QX8100/8200, sonstiges Messgerät; --type)
tkv-convert|$en|--bogus|tkv-convert: Unknown option: --bogus
tkv-convert|$en|--out $tmp/en s/s.HED|s/s.DAT -> $tmp/en/s.csv: 2 values, times calculated
tkv-convert|$en|--info s/s.HED|File name:  s/s.DAT
tkv-convert|$en|$tmp/none|$tmp/none: file or folder not found
tkv-convert|$de|--bogus|tkv-convert: Unbekannte Option: --bogus
tkv-convert|$de|$tmp/none|$tmp/none: Datei oder Ordner nicht gefunden
tkv-convert|$de|--out $tmp/de s/s.HED|s/s.DAT -> $tmp/de/s.csv: 2 Messungen, Zeiten berechnet
tkv-convert|$c|--info s/s.HED|Dateiname:  s/s.DAT
tkv-thumbnail|$en|-s 8 s/s.HED x.png|tkv-thumbnail: SIZE must lie between 16 and 4096
tkv-thumbnail|$en|--bogus|tkv-thumbnail: Unknown option: --bogus
tkv-thumbnail|$en|-s 64 s $tmp/x.png|tkv-thumbnail: s: a folder, not a series
tkv-thumbnail|$en|-s 64 s/s.HED|Usage: tkv-thumbnail -s SIZE INPUT OUTPUT
tkv-thumbnail|$de|-s 8 s/s.HED x.png|tkv-thumbnail: GRÖSSE muss zwischen 16 und 4096 liegen
tkv-thumbnail|$c|-s 64 s $tmp/x.png|tkv-thumbnail: s: ein Ordner, keine Messreihe
tkv-sim|$en|--interval x|tkv-sim: bad number for --interval: x (see --help)
tkv-sim|$en|--count 1.5|tkv-sim: bad count for --count: 1.5 (see --help)
tkv-sim|$en|--interval|tkv-sim: --interval needs a value (see --help)
tkv-sim|$en|--wave file|tkv-sim: --wave file needs --file (see --help)
tkv-sim|$en|--wave file --file $tmp/none|tkv-sim: cannot open $tmp/none (see --help)
tkv-sim|$en|--wave file --file s/words|tkv-sim: s/words:2: not a number (see --help)
tkv-sim|$de|--interval x|tkv-sim: Keine Zahl für --interval: x (siehe --help)
tkv-sim|$de|--interval 0|tkv-sim: Das Intervall muss über 0 liegen (siehe --help)
tkv-sim|$c|--bogus|tkv-sim: Unbekannte Option --bogus (siehe --help)
tkv-sim|$c|--device $tmp/none/x|tkv-sim: $tmp/none/x lässt sich nicht öffnen: No such file or directory
TABLE
# What the tools write into files is the same in every language: the CSV file, and the
# thumbnail (drawn without the catalogue).
cmp -s "$tmp/en/s.csv" "$tmp/de/s.csv" || err "tkv-convert: the CSV file differs between English and German"
for l in en de; do
  # shellcheck disable=SC2086
  (cd "$tmp" && env -i PATH=/usr/bin:/bin LANG=$([ $l = en ] && echo en_US.UTF-8 || echo de_DE.UTF-8) \
    "$build/bin/tkv-thumbnail" -s 256 s/s.HED "$tmp/$l/s256.png") || err "tkv-thumbnail ($l) wrote no picture"
done
cmp -s "$tmp/en/s256.png" "$tmp/de/s256.png" || err "tkv-thumbnail: the picture differs between English and German"

# man-db picks the page by language: man1 for English, de/man1 for German.
for p in tkv tkv-record tkv-convert tkv-thumbnail tkv-sim; do
  got=$(MANPATH="$build/man" man -L en -w "$p" 2>/dev/null)
  [ "$got" = "$build/man/man1/$p.1" ] || err "man -L en -w $p: $got"
  got=$(MANPATH="$build/man" man -L de -w "$p" 2>/dev/null)
  [ "$got" = "$build/man/de/man1/$p.1" ] || err "man -L de -w $p: $got"
done
[ "$fail" = 0 ] && echo "--help in both languages and the pages of both found"
exit $fail
