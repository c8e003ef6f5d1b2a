#!/usr/bin/env bash
# Runs `analyze` of two builds of tallgrass-cli over the same histories and command lines and
# says whether they print the same bytes (stdout, stderr and exit status), every view and answer
# in JSON and CSV, the wheel, and the usage errors. For a change that must not change what
# `analyze` prints: build before and after, then
#
#   tools/compare_analyze.sh OLD/tallgrass-cli NEW/tallgrass-cli
#
# The histories: the built-in one, the user's history after merging (and after --new-history
# from) each results file in tests/results_files that merges, histories that begin later or
# hold only 208 draws, and a long one of 32767 draws. Nothing is kept but what differs, printed
# as a diff. Exits 0 when all is the same, 1 when something differs.
set -euo pipefail
old=${1:?usage: compare_analyze.sh OLD_CLI NEW_CLI}
new=${2:?usage: compare_analyze.sh OLD_CLI NEW_CLI}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$work/histories" "$work/old" "$work/new" "$work/data"

# The histories, each a file; the same history twice is kept once.
"$old" history export --builtin >"$work/histories/builtin.csv"
head -n 209 "$work/histories/builtin.csv" >"$work/histories/first208.csv"
{ head -n 1 "$work/histories/builtin.csv"; tail -n +100 "$work/histories/builtin.csv"; } \
    >"$work/histories/from99.csv"
python3 - "$work/histories/builtin.csv" "$work/histories/long.csv" <<'EOF'
import datetime, random, sys
lines = open(sys.argv[1]).read().splitlines()
number, date = int(lines[-1].split(',')[0]), datetime.date.fromisoformat(lines[-1].split(',')[1])
generator = random.Random(7)
with open(sys.argv[2], 'w') as out:
    out.write('\n'.join(lines) + '\n')
    while number < 32767:
        # Wednesdays and Saturdays after the built-in history's last Wednesday.
        date += datetime.timedelta(days=3 if date.weekday() == 2 else 4)
        number += 1
        picks = sorted(generator.sample(range(1, 36), 5))
        out.write(f"{number},{date.isoformat()}," + ','.join(map(str, picks)) + '\n')
EOF
for file in "$root"/tests/results_files/*; do
    name=$(basename "$file")
    for how in merge new-history; do
        rm -rf "$work/data/tallgrass"
        option=()
        [ "$how" = new-history ] && option=(--new-history)
        if "$old" history merge "$file" "${option[@]}" >/dev/null 2>&1 \
            && [ -f "$work/data/tallgrass/draws.csv" ]; then
            cp "$work/data/tallgrass/draws.csv" "$work/histories/$how-$name.csv"
        fi
    done
done
rm -rf "$work/data/tallgrass"
declare -A seen
for file in "$work"/histories/*.csv; do
    sum=$(sha256sum "$file" | cut -d' ' -f1)
    if [ -n "${seen[$sum]:-}" ]; then rm "$file"; else seen[$sum]=1; fi
done

# The command lines, each with a history option added.
lines=(
    "main" "frequency" "frequency --span 104" "frequency --span 52" "frequency --span 26"
    "frequency --span 13" "regression" "regression --number 7" "regression --number 35"
    "conjunction --number 7 --span 13" "conjunction --click 100,100 --click 300,200"
    "overdue" "chart-date" "chart-date --draw 100" "patterns --number 7"
    "patterns --click 50,50" "entry-date --slot 209" "entry-date --slot 1" "graph-date"
    "graph-date --draw 300" "skip-table" "skip-table --span all --number 35"
    "skip-table --span 13 --number 9" "random --numbers 35,7,24,27,5" "frequency-chart"
    "frequency-chart --draw 100" "trend-graph --number 7" "trend-graph --number 7 --draw 250"
    "entry" "entry --slot 209 --click 95,177"
    "ticket --numbers 35,7,24,27,5" "ticket --numbers 1,2,3,4,5" "backtest" "fairness"
    "pairs" "pairs --span 13" "pairs --span all" "pairs --span 52 --size 3"
    "pairs --span all --size 3"
)
# Usage errors and refusals, with the built-in history only.
errors=(
    "" "bogus" "main --span 13" "frequency --span 7" "frequency --span all" "skip-table --span 0"
    "regression --number 0" "entry --slot 210" "random --numbers 1,2,3,4"
    "random --numbers 1,2,3,4,4" "entry --click 95" "entry --click 640,1" "pairs --size 4"
    "pairs --size" "pairs --number 7" "pairs --numbers 1,2,3,4,5" "frequency --size 3"
    "fairness --size 2" "frequency --pool 1,2,3,4,5,6" "backtest --against-history"
    "ticket" "ticket --numbers 1,2,3,4" "ticket --numbers 1,2,3,4,4"
    "ticket --numbers 1,2,3,4,5 --span 13" "backtest --numbers 1,2,3,4,5" "fairness --number 7"
    "backtest extra" "main --format csv" "patterns --format csv" "frequency --format xml"
    "backtest --format" "ticket --format xml" "chart-date --draw 9999" "frequency --seed 3"
    "frequency --check x" "main --seconds 1" "pairs --guarantee 3" "ticket --pool 1,2,3,4,5,6"
    "frequency extra" "frequency --history x --builtin"
    "main --history ''"
)
# The wheel's usage errors, as given.
wheelErrors=(
    "wheel --pool 1,2,3" "wheel --pool 1,2,3,4,5,6 --span 13" "wheel --pool 1,2,3,4,5,6 --size 2"
    "wheel --pool 1,2,3,4,5,6 --numbers 1,2,3,4,5" "wheel --pool 1,2,3,4,5,6 --click 1,1"
    "wheel extra --pool 1,2,3,4,5,6" "wheel --pool 1,2,3,4,5,6 --builtin"
    "wheel --pool 1,2,3,4,5,6 --format xml" "wheel --pool 1,2,3,4,5,6 --format csv --history x"
    "wheel --pool 1,2,3,4,5,6 --against-history --format csv" "wheel --check t --seconds 1"
    "wheel --check t --seed 1" "wheel" "wheel --pool 1,2,3,4,5,6 --guarantee 4-if-3"
    "wheel --pool 1,2,3,4,5,6 --guarantee 3-if-6" "wheel --pool 1,2,3,4,5,6 --guarantee 0"
    "wheel --pool 1,2,3,4,5,6 --seconds -1" "wheel --pool 1,2,3,4,5,6 --seed x"
    "wheel --pool 1,2,3,4,5,5" "wheel --pool 1,2,3,4,5,36" "wheel --check"
    "wheel --check '' --pool 1,2,3,4,5,6" "wheel --pool 1,2,3,4,5,6 --against-history --history x"
    "wheel --pool 1,2,3,4,5,6 --against-history --builtin --history x"
)
# The wheel reads a history only with --against-history; --seconds 0 keeps the greedy wheel, so
# the clock cannot make two runs differ.
printf '1 2 3 4 5\n3 4 5 6 7\n# a comment\n\n8 9 10 11 12\n' >"$work/tickets.txt"
printf '1 2 3 4 5\n1 2 3 4\n36 1 2 3 4\n' >"$work/bad.txt"
wheels=(
    "wheel --pool 1,2,3,4,5,6,7,8,9,10,11 --guarantee 3 --seconds 0"
    "wheel --pool 35,3,17,8,22,29,11,5,14,30,1,26 --guarantee 3-if-4 --seconds 0"
    "wheel --pool 1,2,3,4,5,6,7,8,9 --guarantee 4-if-5 --seconds 0 --format csv"
    "wheel --pool 2,4,6,8,10,12,14,16,18,20 --guarantee 2-if-5 --seconds 0 --format json"
    "wheel --check $work/tickets.txt" "wheel --check $work/tickets.txt --guarantee 3"
    "wheel --check $work/tickets.txt --pool 1,2,3,4,5,6,7,8,9,10,11,12 --format csv"
    "wheel --check $work/bad.txt" "wheel --check $work/none.txt"
    "wheel --pool 1,2,3,4,5,6,7 --guarantee 5 --seconds 0 --against-history --builtin"
)

count=0
run() { # NAME ARGS...: both builds' status, stdout and stderr
    local name=$1
    shift
    for build in old new; do
        local cli=$old
        [ "$build" = new ] && cli=$new
        local status=0
        "$cli" analyze "$@" >"$work/$build/$name.out" 2>"$work/$build/$name.err" </dev/null \
            || status=$?
        echo "$status" >"$work/$build/$name.status"
    done
    count=$((count + 1))
}
for history in "$work"/histories/*.csv; do
    tag=$(basename "$history" .csv)
    for line in "${lines[@]}"; do
        for format in "" "--format json" "--format csv"; do
            # shellcheck disable=SC2086 # the lines are words
            run "$tag $line $format" $line $format --history "$history"
        done
    done
    for wheel in "${wheels[@]}"; do
        [[ "$wheel" == *--against-history* ]] || continue
        # shellcheck disable=SC2086
        run "$tag ${wheel//\//_}" ${wheel/--builtin/} --history "$history"
    done
done
for line in "${errors[@]}"; do
    # shellcheck disable=SC2086
    eval "run \"error ${line//\//_}\" $line --builtin"
done
run "error none"
for line in "${wheelErrors[@]}"; do
    eval "run \"error ${line//\//_}\" $line"
done
for wheel in "${wheels[@]}"; do
    # shellcheck disable=SC2086
    run "${wheel//\//_}" $wheel
done

[ -n "${KEEP:-}" ] && echo "kept $work"
histories=$(find "$work/histories" -name '*.csv' | wc -l)
if diff -r "$work/old" "$work/new" >"$work/diff"; then
    echo "OK: $count command lines over $histories histories print the same bytes, status and stderr"
    exit 0
fi
cat "$work/diff"
echo "DIFFERENT: see above ($count command lines over $histories histories)"
exit 1
