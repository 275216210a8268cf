#!/bin/sh
# Checks a catalogue against the code: every text marked in Classes/ has a translation (none fuzzy), no
# translation is left over from a text the code no longer has, and no Chinese string of Classes/ is unmarked.
# usage: check-catalogue.sh SOURCE_ROOT CATALOGUE.po
set -u
root=$1
po=$2
cd "$root" || exit 1
cjk='[\x{3000}-\x{30ff}\x{4e00}-\x{9fff}\x{ff00}-\x{ffef}]'
out=${TMPDIR:-/tmp}/grumbo-catalogue-check.$$
mkdir -p "$out"
trap 'rm -rf "$out"' EXIT
files=$(ls Classes/*.cpp Classes/*.h)
xgettext --from-code=UTF-8 --language=C++ -k -ktr -ktrf -ktrn:1,2 -ktrMark -ktrc:1c,2 --no-location --force-po -o "$out/marked.pot" $files || exit 1
status=0
if ! msgcmp "$po" "$out/marked.pot" 2>"$out/missing.txt"; then
    echo "texts of the code without a translation in $po:"
    cat "$out/missing.txt"
    status=1
fi
msgmerge --quiet --no-fuzzy-matching -o "$out/merged.po" "$po" "$out/marked.pot" || exit 1
msgattrib --only-obsolete --no-wrap -o "$out/stale.po" "$out/merged.po" || exit 1
if [ -s "$out/stale.po" ]; then
    echo "translations in $po of texts the code no longer has:"
    grep '^#~ msgid' "$out/stale.po"
    status=1
fi
# The code with its marked texts taken out: any Chinese string left is one the catalogue cannot reach.
mkdir -p "$out/unmarked/Classes"
for f in $files; do
    perl -0pe 's/\b(?:tr|trf|trn|trMark|trc)\(\s*(?:"(?:[^"\\]|\\.)*"\s*,?\s*)+//g' "$f" >"$out/unmarked/$f"
done
(cd "$out/unmarked" && xgettext --from-code=UTF-8 --language=C++ -a --no-location --no-wrap --force-po -o ../unmarked.pot $files 2>/dev/null) || exit 1
if LC_ALL=C.UTF-8 grep -P "^[^#].*$cjk" "$out/unmarked.pot" >"$out/unmarked.txt"; then
    echo "Chinese strings of Classes/ that are not marked for translation (tr, trc, trf, trn, trMark):"
    cat "$out/unmarked.txt"
    status=1
fi
exit $status
