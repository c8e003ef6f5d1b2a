#!/usr/bin/env bash
# fuzz/make_corpus.sh, run as the README shows it (from the root, the companion's path relative
# to it), makes exactly the seed files kept in fuzz/corpus/; a missing companion keeps them.
set -euo pipefail
source_dir=${1:?usage: fuzz_corpus_test.sh SOURCE_DIR PATH-TO-tallgrass-cli}
cli=${2:?usage: fuzz_corpus_test.sh SOURCE_DIR PATH-TO-tallgrass-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/fuzz" "$work/build/bin"
cp "$source_dir/fuzz/make_corpus.sh" "$work/fuzz/"
cp -r "$source_dir/fuzz/corpus" "$work/fuzz/"
ln -s "$cli" "$work/build/bin/tallgrass-cli"
cd "$work"
status=0

if bash fuzz/make_corpus.sh build/bin/missing-cli 2>/dev/null; then
    echo "FAIL: make_corpus.sh succeeded without a companion"
    status=1
fi
if ! diff -r "$source_dir/fuzz/corpus" fuzz/corpus >/dev/null; then
    echo "FAIL: a failed make_corpus.sh changed the corpus"
    status=1
fi

bash fuzz/make_corpus.sh build/bin/tallgrass-cli
if ! diff -r "$source_dir/fuzz/corpus" fuzz/corpus; then
    echo "FAIL: fuzz/corpus/ is not what fuzz/make_corpus.sh makes"
    status=1
fi
exit "$status"
