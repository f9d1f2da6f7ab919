#!/usr/bin/env bash
# Writes the seed corpus into the folder $1 from seeds.txt: for every command a
# `pipe` seed ("P" + one request line) and a `call` seed ("C" + name, newline,
# arguments), and one `pipe` seed with every request in a row. With $2, also
# a libFuzzer dictionary there: the command names and the argument keys.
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

if [[ -n ${2:-} ]]; then
  { grep -v '^#' "$here/seeds.txt" | cut -f1 | grep . | sed 's/.*/"&"/'
    grep -v '^#' "$here/seeds.txt" | cut -f2 | grep -o '"[A-Za-z_]*":' | sed 's/:$//'
    printf '"%s"\n' cmd args null true false
  } | sort -u > "$2"
fi
