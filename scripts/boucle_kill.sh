#!/usr/bin/env bash
# Kills with SIGKILL, at random moments, a writer of the exchange file, a hardware CSV import, a
# tariff grid save and a tariff copy, and checks after every kill that what they write holds the
# state before or after the whole operation: the exchange file (and its archive copy) whole, no
# temporary file left beside it; the catalogue's rows all of one state, and on SQLite
# "PRAGMA integrity_check" ok. Not part of the test run: it takes a few minutes.
#
#   scripts/boucle_kill.sh [-n KILLS] [-b DOSSIER_BUILD] [-p URI_POSTGRESQL] [ECRIVAIN...]
#
# ECRIVAIN: echange, quincaillerie, grille, copie (all by default); 100 kills each by default.
# The catalogue is a SQLite file in a temporary folder, or, with -p, a schema of its own in that
# PostgreSQL database (postgresql://user@/base?host=/socket/folder). Exits 1 when an outcome was
# damaged. Needs the normal build (target ecrivain_interrompu).
set -u
kills=100
build="$(cd "$(dirname "$0")/.." && pwd)/build"
postgresql=
while getopts n:b:p: option; do
  case $option in
    n) kills=$OPTARG ;;
    b) build=$OPTARG ;;
    p) postgresql=$OPTARG ;;
    *) sed -n '2,16p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
ecrivains=${*:-echange quincaillerie grille copie}
programme="$build/bin/ecrivain_interrompu"
[ -x "$programme" ] || { echo "$programme manque : cmake --build build --target ecrivain_interrompu"; exit 2; }

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
resultat=0
for ecrivain in $ecrivains; do
  rm -rf "${dossier:?}"/*
  if [ "$ecrivain" = echange ]; then
    mkdir -p "$dossier/echange"
    cible="$dossier/echange/devis.xml"
  elif [ -n "$postgresql" ]; then
    separateur='?'; case $postgresql in *\?*) separateur='&' ;; esac
    cible="$postgresql${separateur}schema=boucle_kill_$$"
  else
    cible="$dossier/Orvane.abs"
  fi
  # The server's notices (a schema dropped) go to the standard error; failures to the output.
  "$programme" preparer "$ecrivain" "$cible" 2>/dev/null ||
    { echo "$ecrivain : préparation impossible"; exit 2; }
  "$programme" ecrire "$ecrivain" "$cible" > "$dossier/duree" 2>&1 &
  # The length of one operation, from a run left alone for two seconds, sets the kills' range.
  sleep 2
  kill -9 $! 2>/dev/null; wait $! 2>/dev/null
  operations=$(grep -c '^fin' "$dossier/duree")
  etendue=$(( operations > 0 ? 4000 / operations : 2000 ))
  etendue=$(( etendue < 50 ? 50 : etendue ))
  "$programme" verifier "$ecrivain" "$cible" > /dev/null || { echo "$ecrivain : état de départ endommagé"; exit 2; }

  endommages=0; pendant=0; a=0; b=0
  for ((i = 1; i <= kills; i++)); do
    "$programme" ecrire "$ecrivain" "$cible" > "$dossier/sortie" 2>&1 &
    pid=$!
    until grep -q '^pret' "$dossier/sortie" 2>/dev/null || ! kill -0 $pid 2>/dev/null; do
      sleep 0.01
    done
    # A moment at random within about two operations (milliseconds).
    attente=$(( (RANDOM * 32768 + RANDOM) % etendue ))
    sleep "$(printf '%d.%03d' $((attente / 1000)) $((attente % 1000)))"
    kill -9 $pid 2>/dev/null
    wait $pid 2>/dev/null
    case $(tail -n 1 "$dossier/sortie") in debut*) pendant=$((pendant + 1)) ;; esac
    if etat=$("$programme" verifier "$ecrivain" "$cible" 2>&1); then
      case $etat in A) a=$((a + 1)) ;; B) b=$((b + 1)) ;; esac
    else
      endommages=$((endommages + 1))
      echo "  kill $i : $etat"
    fi
  done
  "$programme" nettoyer "$ecrivain" "$cible" 2>/dev/null
  echo "$ecrivain : $kills kills ($pendant pendant une écriture, $operations opérations en 2 s), état A $a, état B $b, endommagés $endommages"
  [ "$endommages" -eq 0 ] || resultat=1
done
exit $resultat
