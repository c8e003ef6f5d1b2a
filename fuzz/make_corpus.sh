#!/usr/bin/env bash
# Writes the fuzz target's seed corpus into fuzz/corpus/: a few valid history files and one
# broken file for each kind of error the reader reports. The files are kept in the repository;
# run this again only to change them:
#   fuzz/make_corpus.sh build/bin/tallgrass-cli
set -euo pipefail
cli=${1:?usage: fuzz/make_corpus.sh PATH-TO-tallgrass-cli}
# The path is the caller's, so it is resolved before the script moves into fuzz/; and the
# companion runs before the kept corpus is removed.
cli=$(realpath -- "$cli")
builtin=$("$cli" history export --builtin)
cd "$(dirname "$0")"
out=corpus
rm -rf "$out"
mkdir -p "$out"
# The header and the first 208 draws: the smallest valid history. sed reads on to the end where
# head would stop early, so that the writer never dies of a broken pipe (pipefail would then
# end the script without a word).
short=$(printf '%s\n' "$builtin" | sed -n '1,209p')

# Writes the 208-draw file with line $2 (1-based, the header is line 1) replaced by $3.
with_line() {
    printf '%s\n' "$short" | awk -v line="$2" -v text="$3" 'NR == line { print text; next } 1' \
        >"$out/$1"
}

printf '%s\n' "$builtin" >"$out/valid-builtin-371.csv"
printf '%s\n' "$short" >"$out/valid-208.csv"
printf '%s\n' "$short" | sed 's/$/\r/' >"$out/valid-208-crlf.csv"
# A byte order mark, numbers in another order, blank lines at the end.
{
    printf '\xEF\xBB\xBF'
    printf '%s\n' "$short" | sed '3s/,7,11,16,25,31$/,31,7,25,16,11/'
    printf '\n\n'
} >"$out/valid-208-bom-unsorted-blank-end.csv"

: >"$out/empty.csv"
printf '%s\n' "draw,date,n1,n2,n3,n4,n5" >"$out/header-only.csv"
with_line header-wrong.csv 1 "Draw,Date,N1,N2,N3,N4,N5"
printf '%s\n' "$short" | tail -n +2 >"$out/header-missing.csv"
with_line draw-number-out-of-sequence.csv 4 "4,1993-05-01,12,16,22,27,29"
with_line draw-number-missing.csv 4 ",1993-05-01,12,16,22,27,29"
with_line draw-number-stray-text.csv 4 "+3,1993-05-01,12,16,22,27,29"
with_line date-wrong.csv 4 "3,1993-05-02,12,16,22,27,29"
with_line date-missing.csv 4 "3,,12,16,22,27,29"
with_line date-stray-text.csv 4 "3,05/01/1993,12,16,22,27,29"
with_line date-and-numbers-missing.csv 4 "3"
with_line number-too-large.csv 4 "3,1993-05-01,12,16,22,27,36"
with_line number-zero.csv 4 "3,1993-05-01,0,16,22,27,29"
with_line number-huge.csv 4 "3,1993-05-01,12,16,22,27,99999999999999999999"
with_line number-repeated.csv 4 "3,1993-05-01,12,16,22,016,29"
with_line numbers-four.csv 4 "3,1993-05-01,12,16,22,27"
with_line numbers-six.csv 4 "3,1993-05-01,12,16,22,27,29,35"
with_line number-missing.csv 4 "3,1993-05-01,12,,22,27,29"
with_line number-stray-text.csv 4 "3,1993-05-01,12,16,22,27,2x"
with_line stray-text-after-fifth.csv 4 "3,1993-05-01,12,16,22,27,29,"
with_line tabs-for-commas.csv 4 "$(printf '3\t1993-05-01\t12\t16\t22\t27\t29')"
with_line carriage-return-inside.csv 4 "$(printf '3,1993-05-01,12,16\r,22,27,29')"
with_line blank-line-between.csv 4 "$(printf '\n3,1993-05-01,12,16,22,27,29')"
printf '%s\n' "$short" | sed -n '1,208p' >"$out/draws-207.csv"
# More errors than the reader collects.
printf '%s\n' "$short" | sed '2,40s/,\([0-9]*\)$/,36/' >"$out/errors-many.csv"
# Every byte value, after a valid header.
{
    printf '%s\n' "draw,date,n1,n2,n3,n4,n5"
    for byte in $(seq 0 255); do
        # shellcheck disable=SC2059
        printf "\\x$(printf '%02x' "$byte")"
    done
} >"$out/binary-after-header.csv"
