#!/bin/sh
# Every text the sources (the program's and the command-line tools') mark for translation has its English translation in
# resources/translations/tkv_en.ts: lupdate reads the sources into a copy of the catalogue,
# and a text it adds or finds untranslated fails the test, named with its context.
# Usage: translations_complete.sh LUPDATE SOURCE_DIR TMP_DIR
set -eu
lupdate=$1 src=$2 tmp=$3
mkdir -p "$tmp"
work=$(mktemp -d "$tmp/translations.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$src/resources/translations/tkv_en.ts" "$work/tkv_en.ts"
"$lupdate" -silent -no-obsolete -locations none -source-language de -target-language en \
  "$src/src" "$src/tools/tkv-record" "$src/tools/tkv-convert" "$src/tools/tkv-thumbnail" "$src/tools/tkv-sim" \
  -ts "$work/tkv_en.ts"
/usr/bin/python3 - "$work/tkv_en.ts" "$src/resources/translations/tkv_en.ts" <<'PY'
import sys, xml.etree.ElementTree as ET
def messages(path):
    out = []
    for ctx in ET.parse(path).getroot().iter('context'):
        name = ctx.find('name').text
        for m in ctx.iter('message'):
            t = m.find('translation')
            out.append((name, m.find('source').text or '', t.get('type'), t.text or ''))
    return out
now, kept = messages(sys.argv[1]), messages(sys.argv[2])
bad = [(c, s) for c, s, kind, text in now if kind in ('unfinished', 'vanished', 'obsolete') or not text.strip()]
for c, s in bad:
    print(f'{c}: "{s}" has no English translation (resources/translations/tkv_en.ts)')
gone = {(c, s) for c, s, *_ in kept} - {(c, s) for c, s, *_ in now}
for c, s in sorted(gone):
    print(f'{c}: "{s}" is no longer in the sources (lupdate -no-obsolete drops it)')
print(f'{len(now)} texts, {len(bad)} without English, {len(gone)} no longer used')
sys.exit(1 if bad or gone else 0)
PY
