#!/usr/bin/env bash
# Writes the seed corpus into the folder $1 from seeds.txt: for every command a
# `pipe` seed ("P" + one request line) and a `call` seed ("C" + name, newline,
# arguments), and one `pipe` seed with every request in a row.
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
all=""
while IFS=$'\t' read -r name args; do
  [[ -z $name || $name == \#* ]] && continue
  line="{\"cmd\":\"$name\",\"args\":$args}"
  printf 'P%s\n' "$line" > "$out/pipe-$name"
  printf 'C%s\n%s' "$name" "$args" > "$out/call-$name"
  all+="$line"$'\n'
done < "$here/seeds.txt"
printf 'P%s' "$all" > "$out/pipe-every-command"
