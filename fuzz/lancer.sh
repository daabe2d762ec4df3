#!/bin/sh
# Runs each fuzz target for a bounded time, then replays its whole corpus through it, and prints
# the figures (executions, time, corpus size, findings).
#
#   fuzz/lancer.sh [-t SECONDES] [-e EXECUTIONS] [-b DOSSIER_BUILD] [CIBLE...]
#
# CIBLE: echange, csv, ini, nombres (all by default); each runs 600 seconds, or until it has made
# EXECUTIONS runs when that comes first. The build:
#   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DORVANE_FUZZ=ON -DBUILD_TESTING=OFF
#   cmake --build build-fuzz -j2 --target fuzz_echange fuzz_csv fuzz_ini fuzz_nombres
# The corpus grows in DOSSIER_BUILD/corpus/CIBLE (seeded from fuzz/corpus/CIBLE); an input that
# fails lands in DOSSIER_BUILD/artefacts/CIBLE/. Exits 1 when a target found anything.
set -u
source_fuzz=$(cd "$(dirname "$0")" && pwd)
duree=600
executions=-1
build="$source_fuzz/../build-fuzz"
while getopts t:e:b: option; do
  case $option in
    t) duree=$OPTARG ;;
    e) executions=$OPTARG ;;
    b) build=$OPTARG ;;
    *) sed -n '2,13p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
cibles=${*:-echange csv ini nombres}
export LC_ALL=fr_FR.UTF-8 QT_QPA_PLATFORM=offscreen
# Leaks are findings; a slow input (more than a second) is one too.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=10 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echec=0
for cible in $cibles; do
  programme="$build/bin/fuzz_$cible"
  [ -x "$programme" ] || { echo "$programme manque : construire d'abord (voir l'en-tête)"; exit 2; }
  # Large enough that a cost growing faster than the input shows past the one-second limit.
  case $cible in
    echange) longueur=1048576 ;; # a quote of a few hundred items
    csv) longueur=262144 ;;      # a few thousand articles
    ini) longueur=131072 ;;      # a host's configuration of a thousand installers
    *) longueur=8192 ;;
  esac
  corpus="$build/corpus/$cible"
  artefacts="$build/artefacts/$cible"
  journal="$build/fuzz_$cible.log"
  mkdir -p "$corpus" "$artefacts"
  debut=$(date +%s)
  "$programme" -max_total_time="$duree" -runs="$executions" -timeout=1 -rss_limit_mb=2048 -max_len="$longueur" \
    -dict="$source_fuzz/$cible.dict" -print_final_stats=1 -artifact_prefix="$artefacts/" \
    "$corpus" "$source_fuzz/corpus/$cible" > "$journal" 2>&1
  statut=$?
  fin=$(date +%s)
  faites=$(sed -n 's/^stat::number_of_executed_units: *//p' "$journal" | tail -n1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$journal" | tail -n1)
  # Every input kept, replayed once more from a fresh start.
  "$programme" -runs=0 -timeout=1 -rss_limit_mb=2048 "$corpus" "$source_fuzz/corpus/$cible" \
    > "$journal.rejeu" 2>&1
  rejeu=$?
  trouvailles=$(find "$artefacts" -type f | wc -l)
  echo "$cible : ${faites:-?} exécutions en $((fin - debut)) s, corpus de $(find "$corpus" -type f | wc -l) entrées, mémoire ${rss:-?} Mo, trouvailles $trouvailles (statut $statut, rejeu $rejeu)"
  if [ "$statut" -ne 0 ] || [ "$rejeu" -ne 0 ] || [ "$trouvailles" -ne 0 ]; then
    echec=1
    find "$artefacts" -type f | sed 's/^/  /'
    tail -n 30 "$journal"
  fi
done
exit $echec
