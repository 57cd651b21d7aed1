#!/bin/sh
# run.sh [--fresh] <fuzzer> <seed folder> <work folder> <seconds> [libFuzzer options...]
# Runs a fuzz target from its seeds and the inputs of earlier sessions in
# <work folder>/corpus (emptied first with --fresh) for the given time. The
# inputs it finds go to that corpus (the seeds stay as they are), an input
# that crashes, hangs, leaks or runs out of memory to <work folder>/ as
# crash-*, timeout-*, leak-* or oom-*; "<fuzzer> <file>" replays one.
# The folders may be given relative to the current folder.
# The target's scratch files (the inputs a reader reads, the settings file
# it rewrites and flushes to the disk) go to a temporary folder of the
# session, in memory (/dev/shm) where the system has such a folder, removed
# at the end.
set -eu
fresh=0
if [ "$1" = --fresh ]; then fresh=1; shift; fi
fuzzer=$1 seeds=$2 work=$3 seconds=$4
shift 4
if [ $fresh = 1 ]; then rm -rf "$work/corpus"; fi
mkdir -p "$work/corpus"
# Absolute folders: a target may change its working folder (host_entry
# does, into its scratch folder), and libFuzzer reads and writes its
# corpus by these names throughout the session.
seeds=$(cd "$seeds" && pwd) work=$(cd "$work" && pwd)
memory=/dev/shm
if [ ! -d "$memory" ] || [ ! -w "$memory" ]; then memory=${TMPDIR:-/tmp}; fi
scratch=$(mktemp -d "$memory/quiblen_fuzz_session_XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
TMPDIR=$scratch "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds" || status=$?
exit $status
