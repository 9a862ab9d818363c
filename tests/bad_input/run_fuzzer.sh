#!/bin/sh
# A bounded fuzzing run. Usage: run_fuzzer.sh WORK FUZZER DICTIONARY SEEDS
# New inputs gather in WORK/corpus for the next run (the seeds stay as they
# are); an input that breaks the target is kept in WORK/artifacts/, to be
# replayed with `FUZZER FILE`.
set -eu
work=$1 fuzzer=$2 dictionary=$3 seeds=$4
mkdir -p "$work/corpus" "$work/artifacts"
exec "$fuzzer" -max_total_time=20 -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$dictionary" -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds"
