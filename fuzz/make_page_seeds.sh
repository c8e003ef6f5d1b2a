#!/usr/bin/env bash
# Writes seed pages for the fuzz targets of the page reader into the folder given: pages built to
# exhaust a reader, each in a small form that still crosses the reader's limits (every one under
# 64 KiB, the fuzzers' -max_len), beside an ordinary table of draws with comments between its
# rows, and a page whose hidden table holds more draws than the one it shows; JSON exports of the
# same kind, for the JSON reader. They are made, not
# kept: scripts/fuzz writes them into build-fuzz/ before each run.
#   fuzz/make_page_seeds.sh OUT-DIR
set -euo pipefail
out=${1:?usage: fuzz/make_page_seeds.sh OUT-DIR}
mkdir -p "$out"

# repeat TEXT COUNT: TEXT written COUNT times.
repeat() {
    local text=$1 count=$2 all=
    for ((time = 0; time < count; time++)); do
        all+=$text
    done
    printf '%s' "$all"
}

# One cell of 4090 characters spanned over a thousand columns and 200 rows.
{
    printf '<table><tr><td colspan=1000 rowspan=200>'
    repeat x 4090
    printf '</td></tr>'
    repeat '<tr>' 199
    printf '</table>'
} >"$out/page-span-over-rows-and-columns.html"

# A results page with a comment before every row.
{
    printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Results</title></head><body>'
    printf '<table><tr><th>Draw date</th><th colspan="5">Winning numbers</th></tr>\n'
    for ((row = 0; row < 300; row++)); do
        printf '<!-- draw --><tr><td>Sat, 01 Mar 1997</td><td>5</td><td>7</td><td>24</td>'
        printf '<td>27</td><td>35</td></tr>\n'
    done
    printf '</table></body></html>\n'
} >"$out/page-comment-before-every-row.html"

{
    printf '<html><body>'
    repeat '<!---->' 5000
    printf '<table><tr><td>1997-03-01</td><td>5 7 24 27 35</td></tr></table>'
} >"$out/page-empty-comments.html"

# An element of more attributes than any may have, and one that writes an attribute again and
# again.
{
    printf '<table><tr><td'
    for ((attribute = 0; attribute < 300; attribute++)); do
        printf ' a%d=1' "$attribute"
    done
    printf '>5</td></tr></table>'
} >"$out/page-many-attributes.html"
{
    printf '<table><tr><td'
    for ((attribute = 0; attribute < 255; attribute++)); do
        printf ' a%d' "$attribute"
    done
    repeat ' a254' 300
    printf '>5</td></tr></table>'
} >"$out/page-attribute-written-again.html"

{
    printf '<html><body>'
    repeat '<b><i><a href=x>' 300
} >"$out/page-formatting-left-open.html"

{
    printf '<html><body>'
    repeat '<div>' 300
} >"$out/page-nested-blocks.html"

{
    printf '<html><body><p>'
    repeat '&z;&&#;&diams;&lt;' 1000
} >"$out/page-references.html"

{
    printf '<html><body><noscript><table>'
    repeat '<tr><td>1997-03-01</td><td>1 2 3 4 5</td></tr>' 3
    printf '</table></noscript><div style="display: none"><table hidden>'
    repeat '<tr><td>1997-03-05</td><td>1 2 3 4 5</td></tr>' 2
    printf '</table></div><table><tr><td>1997-03-01</td><td>5 7 24 27 35</td></tr></table>'
} >"$out/page-hidden-tables.html"

# JSON exports built to exhaust the JSON reader, for it and the door of every file: lists nested
# past the parser's depth, a wide first record whose 1000 columns every small record after it is
# padded to (past the budget's cells), and one key written again and again, its last value a list.
{
    repeat '[' 2000
} >"$out/json-nested-lists.json"

{
    printf '[{'
    for ((key = 0; key < 1000; key++)); do
        [ "$key" -gt 0 ] && printf ','
        printf '"k%d":1' "$key"
    done
    printf '}'
    repeat ',{"k0":1}' 5000
    printf ']'
} >"$out/json-wide-then-narrow.json"

{
    printf '{'
    repeat '"draws":[{"n1":5}],' 2000
    printf '"draws":[{"date":"1997-03-01","n1":5,"n2":7,"n3":24,"n4":27,"n5":35}]}'
} >"$out/json-key-written-again.json"
