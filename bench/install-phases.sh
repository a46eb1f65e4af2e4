#!/usr/bin/env bash
# The phases of installation runs, from the logs of setup_phases.exe (bench/PhaseClock.cpp):
# each log holds "MICROSECONDS CHECKPOINT" lines, framed by the benchmark's own "launched"
# and "exited". The time between two checkpoints goes to the phase that the later one
# ends; the per-file checkpoints split each file's time into extraction (decoding,
# writing, the progress bar: up to "written N"), the status line ("placing N") and the
# placement in its target ("placed N"). Prints each phase's median over the logs in ms.
# Usage: bench/install-phases.sh LOG...
set -euo pipefail
awk '
  function phase(name) {
    if (name == "loaded") return "Wine start-up, up to the program'"'"'s first code"
    if (name == "starting") return "the program'"'"'s own start-up"
    if (name == "main window shown") return "start-up checks, main window"
    if (name == "progress window shown") return "AutoRun delay, Install command, progress window"
    if (name == "run started") return "start-up checks, main window"
    if (name == "prepared") return "preparation: record, journal, folders, setup copy"
    if (name ~ /^listed part/) return "the part'"'"'s directory, its journal batch"
    if (name ~ /^written / || name ~ /^extracted part/) return "extraction: decoding, writing, progress"
    if (name ~ /^placing /) return "status line"
    if (name ~ /^placed /) return "placement in the targets"
    if (name == "finishing" || name == "shortcuts") return "file types, program group, shortcuts"
    if (name == "registered") return "uninstall log, Apps & features entry"
    if (name == "committed") return "commit"
    if (name == "finished") return "tidying after the commit"
    if (name == "ending") return "closing the windows, run log"
    if (name == "exited") return "exit"
    return name
  }
  FNR == 1 { runs++ }
  {
    time = $1; $1 = ""; name = substr($0, 2)
    if (FNR > 1) {
      p = phase(name)
      if (!(p in seen)) { seen[p] = 1; order[++phases] = p }
      spent[p, runs] += (time - last) / 1000
    }
    if (FNR == 1) first = time
    last = time
    if (name == "exited") total[runs] = (time - first) / 1000
  }
  function median(values, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
      t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
    }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  END {
    for (i = 1; i <= phases; i++) {
      for (r = 1; r <= runs; r++) v[r] = spent[order[i], r] + 0
      printf "%-52s %8.1f\n", order[i], median(v, runs)
    }
    for (r = 1; r <= runs; r++) v[r] = total[r]
    printf "%-52s %8.1f\n", "whole run, launch to exit", median(v, runs)
  }' "$@"
