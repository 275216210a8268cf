#!/usr/bin/env bash
# Checks that every picture, particle file and sound quoted in the game code and content is generated.
# usage: quoted_names.sh SOURCE_DIR ASSET_DIR
set -euo pipefail
src=$1
assets=$2
gallery=$assets/gallery.txt
if [ ! -f "$gallery" ]; then
  echo "missing: $gallery (run the assets target first)"
  exit 1
fi

shopt -s nullglob
files=("$src"/Classes/*.cpp "$src"/Classes/*.h "$src"/content/*.sql)

# A quoted name with %d / %02d becomes a pattern that at least one generated name must match.
to_regex() {
  local re
  re=$(printf '%s' "$1" | sed -e 's/[.[\*^$()+?{|]/\\&/g' -e 's/%0\([0-9]\)d/[0-9]{\1}/g' -e 's/%d/[0-9]+/g')
  printf '^%s$' "$re"
}

# Names generated for the folders (SD and HD hold the same names) and the shared sounds.
frames=$(awk '{print $2}' "$gallery")
folder_files=$(comm -12 <(ls "$assets/SD" | sort) <(ls "$assets/HD" | sort))
sounds=$(ls "$assets" | grep -E '\.(wav|ogg)$' | sed -E 's/\.(wav|ogg)$//' || true)

checked=0
missing=0
while IFS=$'\t' read -r name where; do
  [ -n "$name" ] || continue
  checked=$((checked + 1))
  re=$(to_regex "$name")
  case "$name" in
    *.png) pool=$(printf '%s\n%s\n' "$frames" "$folder_files") ;;
    *.plist) pool=$folder_files ;;
    *.mp3) pool=$sounds; re=$(to_regex "${name%.mp3}") ;;
  esac
  # A here-string, not a pipe: grep -q stops at the first match and pipefail would count the writer's SIGPIPE.
  if ! grep -qE "$re" <<<"$pool"; then
    echo "missing: $name (quoted in $where)"
    missing=$((missing + 1))
  fi
done < <(
  for f in "${files[@]}"; do
    grep -oE "[\"'][A-Za-z0-9_%.-]+\.(png|plist|mp3)[\"']" "$f" | tr -d "\"'" | sed "s|\$|\t${f#"$src"/}|" || true
  done | sort -u -t$'\t' -k1,1
)

echo "quoted names: $checked checked, $missing missing"
[ "$missing" -eq 0 ]
