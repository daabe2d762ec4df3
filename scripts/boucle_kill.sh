#!/usr/bin/env bash
# Kills with SIGKILL, at random moments, a writer of the exchange file, a hardware CSV import, a
# tariff grid save and a tariff copy, and checks after every kill that what they write holds the
# state before or after the whole operation: the exchange file (and its archive copy) whole, no
# temporary file left beside it; the catalogue's rows all of one state, and on SQLite
# "PRAGMA integrity_check" ok. Not part of the test run: it takes a few minutes.
#
#   scripts/boucle_kill.sh [-n KILLS] [-b DOSSIER_BUILD] [-j delete|wal] [-p URI_POSTGRESQL | -S]
#                          [ECRIVAIN...]
#
# ECRIVAIN: echange, quincaillerie, grille, copie (all by default); 100 kills each by default.
# The catalogue is a SQLite file in a temporary folder, in the rollback journal that the module
# uses (-j delete, by default) or in WAL (-j wal); or, with -p, a schema of its own in that
# PostgreSQL database (postgresql://user@/base?host=/socket/folder).
# -S kills the PostgreSQL server instead of the writer: a throwaway server of its own is killed
# (as after a crash) or restarted, in turn, at random moments while one writer, which answers Oui
# to every question, goes on writing; after each restart the writer must finish an operation
# again (it survived) and the catalogue must hold one whole state.
# Exits 1 when an outcome was damaged or a writer did not survive. Needs the normal build (target
# ecrivain_interrompu).
set -u
kills=100
build="$(cd "$(dirname "$0")/.." && pwd)/build"
serveur_sh="$(cd "$(dirname "$0")/.." && pwd)/tests/postgresql/serveur.sh"
postgresql=
journal=delete
serveur=
while getopts n:b:p:j:S option; do
  case $option in
    n) kills=$OPTARG ;;
    b) build=$OPTARG ;;
    p) postgresql=$OPTARG ;;
    j) journal=$OPTARG ;;
    S) serveur=oui ;;
    *) sed -n '2,22p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
ecrivains=${*:-echange quincaillerie grille copie}
programme="$build/bin/ecrivain_interrompu"
[ -x "$programme" ] || { echo "$programme manque : cmake --build build --target ecrivain_interrompu"; exit 2; }
export ORVANE_JOURNAL=$journal

dossier=$(mktemp -d)
dossier_serveur=
nettoyer() {
  [ -n "$dossier_serveur" ] && sh "$serveur_sh" stop "$dossier_serveur"
  rm -rf "$dossier"
}
trap nettoyer EXIT
if [ -n "$serveur" ]; then
  # A commit is answered once written: a killed server keeps every write it reported done.
  export ORVANE_PG_DURABLE=1
  dossier_serveur=/tmp/orvane-pg-boucle-$$
  sh "$serveur_sh" start "$dossier_serveur" || { echo "serveur PostgreSQL impossible à démarrer"; exit 2; }
  postgresql="postgresql://orvane@/orvane?host=$dossier_serveur"
fi

# Waits until the writer's output has a line "fin N" with N above $1, at most $2 seconds; prints N.
attendre_fin() {
  local limite=$(( $(date +%s) + $2 )) derniere
  while [ "$(date +%s)" -le "$limite" ]; do
    derniere=$(grep '^fin' "$dossier/sortie" 2>/dev/null | tail -n 1 | cut -d' ' -f2)
    if [ -n "$derniere" ] && [ "$derniere" -gt "$1" ]; then
      echo "$derniere"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

resultat=0
for ecrivain in $ecrivains; do
  rm -rf "${dossier:?}"/*
  if [ "$ecrivain" = echange ]; then
    [ -n "$serveur" ] && continue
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

  endommages=0; pendant=0; a=0; b=0; survivants=0
  if [ -n "$serveur" ]; then
    # One writer for the whole run, the server killed or restarted under it.
    ORVANE_REPONDRE_OUI=1 "$programme" ecrire "$ecrivain" "$cible" > "$dossier/sortie" 2>&1 &
    pid=$!
    derniere=$(attendre_fin 0 60) || { echo "$ecrivain : l'écrivain ne démarre pas"; exit 2; }
  fi
  for ((i = 1; i <= kills; i++)); do
    if [ -z "$serveur" ]; then
      "$programme" ecrire "$ecrivain" "$cible" > "$dossier/sortie" 2>&1 &
      pid=$!
      until grep -q '^pret' "$dossier/sortie" 2>/dev/null || ! kill -0 $pid 2>/dev/null; do
        sleep 0.01
      done
    fi
    # A moment at random within about two operations (milliseconds).
    attente=$(( (RANDOM * 32768 + RANDOM) % etendue ))
    sleep "$(printf '%d.%03d' $((attente / 1000)) $((attente % 1000)))"
    if [ -z "$serveur" ]; then
      kill -9 $pid 2>/dev/null
      wait $pid 2>/dev/null
      case $(tail -n 1 "$dossier/sortie") in debut*) pendant=$((pendant + 1)) ;; esac
    else
      case $(grep -E '^(debut|fin)' "$dossier/sortie" | tail -n 1) in debut*) pendant=$((pendant + 1)) ;; esac
      # A crash (every backend killed, the server recovers at its start) or a clean restart.
      if [ $((i % 2)) -eq 1 ]; then mode=immediate; else mode=fast; fi
      sh "$serveur_sh" restart "$dossier_serveur" "$mode"
      if nouvelle=$(attendre_fin "$derniere" 60); then
        survivants=$((survivants + 1))
        derniere=$nouvelle
      else
        echo "  redémarrage $i ($mode) : l'écrivain ne reprend pas"
        tail -n 5 "$dossier/sortie" | sed 's/^/    /'
        resultat=1
        break
      fi
    fi
    if etat=$("$programme" verifier "$ecrivain" "$cible" 2>&1); then
      case $etat in A) a=$((a + 1)) ;; B) b=$((b + 1)) ;; esac
    else
      endommages=$((endommages + 1))
      echo "  kill $i : $etat"
    fi
  done
  if [ -n "$serveur" ]; then
    kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null
    questions=$(grep -c '^question' "$dossier/sortie")
    echo "$ecrivain : $kills redémarrages du serveur ($pendant pendant une écriture, $operations opérations en 2 s), écrivain repris $survivants fois ($questions questions « Réessayer ? » répondues Oui), état A $a, état B $b, endommagés $endommages"
  else
    moteur=$([ -n "$postgresql" ] && echo PostgreSQL || ([ "$ecrivain" = echange ] && echo fichier || echo "SQLite, journal $journal"))
    echo "$ecrivain ($moteur) : $kills kills ($pendant pendant une écriture, $operations opérations en 2 s), état A $a, état B $b, endommagés $endommages"
  fi
  "$programme" nettoyer "$ecrivain" "$cible" 2>/dev/null
  [ "$endommages" -eq 0 ] || resultat=1
done
exit $resultat
