#!/bin/sh
# The bash completion of varnock-cli against the program's own help: the
# commands of its overview, and for each command exactly the options of its
# usage lines, the values it takes after an option, files elsewhere.
# Usage: CompletionTest.sh SOURCE_TREE VARNOCK_CLI
set -u
root="${1:?usage: CompletionTest.sh SOURCE_TREE VARNOCK_CLI}"
cli="${2:?usage: CompletionTest.sh SOURCE_TREE VARNOCK_CLI}"
completion="$root/assets/completion/varnock-cli"
failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the completion offers for the words given, the last being the one
# completed, one a line and sorted.
complete_words() {
  bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _varnock_cli
           printf "%s\n" "${COMPREPLY[@]}" | sort -u' sh "$completion" "$@"
}
words() { printf '%s\n' "$@" | sort -u; }

commands=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' | sort -u)
[ -n "$commands" ] || fail "no commands in the help's overview"
offered=$(complete_words varnock-cli "" | grep -v '^-' | grep -vx help)
[ "$offered" = "$commands" ] || fail "commands offered: $(echo $offered); the help has: $(echo $commands)"

for command in $commands; do
  # The usage lines: from "  varnock-cli COMMAND" to the first empty line.
  usage=$("$cli" "$command" --help | sed -n "/^  varnock-cli $command/,/^\$/p" | grep -o -- '--[a-z0-9-]*' | sort -u)
  usage=$(words $usage --help)
  options=$(complete_words varnock-cli "$command" --)
  [ "$options" = "$usage" ] || fail "$command: offered $(echo $options); its usage has $(echo $usage)"
done

# Values after an option, and files where a file goes.
[ "$(complete_words varnock-cli render --charset cp)" = "$(words cp1251 cp437 cp866)" ] || fail "--charset values"
[ "$(complete_words varnock-cli pack --on-failure r)" = "retry-once" ] || fail "--on-failure values"
[ "$(complete_words varnock-cli picture --font vga)" = "$(words vga vga9)" ] || fail "--font values"
mkdir "$work/rel"
: > "$work/rel/notes.nfo"
[ "$(cd "$work/rel" && complete_words varnock-cli picture no)" = "notes.nfo" ] || fail "a file after picture"
[ "$(complete_words varnock-cli pack -- --ar)" = "" ] || fail "an option offered after --"

[ "$failures" -eq 0 ]
