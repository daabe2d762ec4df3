#!/bin/sh
# A throwaway PostgreSQL server for the test run, listening only on a Unix socket in its own
# folder, which only the server's user may enter (it trusts every connection that reaches the
# socket): "serveur.sh start DIR" makes a new cluster in DIR, starts it and creates the database
# orvane owned by the role orvane; "serveur.sh stop DIR" stops it and removes DIR;
# "serveur.sh restart DIR fast|immediate" restarts it, cleanly or as after a crash (the kill loop).
# PostgreSQL refuses to run as root: as root, the server runs as the user postgres of Debian's
# package, and the tests, run as root, still reach it.
set -eu
action=$1
dossier=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ]; then
    echo "PostgreSQL n'est pas installé (paquet postgresql)" >&2
    exit 1
fi

en_tant_que_serveur() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# Tests need no durability; the kill loop (ORVANE_PG_DURABLE=1) needs a commit answered only once
# it is written, which a killed server keeps (the system's cache survives it: fsync stays off).
demarrer() {
    durabilite="-c synchronous_commit=off -c full_page_writes=off"
    [ "${ORVANE_PG_DURABLE:-0}" = 1 ] && durabilite="-c synchronous_commit=on"
    en_tant_que_serveur "$bin/pg_ctl" -D "$dossier/data" -l "$dossier/journal" -w \
        -o "-k $dossier -c listen_addresses='' -c fsync=off $durabilite -c max_connections=200" \
        start >/dev/null
}

case $action in
start)
    if [ -f "$dossier/data/postmaster.pid" ]; then
        en_tant_que_serveur "$bin/pg_ctl" -D "$dossier/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dossier"
    mkdir -m 700 -p "$dossier"
    chmod 700 "$dossier"
    if [ "$(id -u)" = 0 ]; then
        chown postgres "$dossier"
    fi
    en_tant_que_serveur "$bin/initdb" -D "$dossier/data" -A trust -U orvane -E UTF8 \
        --locale=C >/dev/null
    # C collation sorts as SQLite's BINARY does.
    demarrer
    en_tant_que_serveur "$bin/createdb" -h "$dossier" -U orvane orvane
    ;;
restart)
    en_tant_que_serveur "$bin/pg_ctl" -D "$dossier/data" -m "${3:-fast}" -w stop >/dev/null 2>&1 || true
    demarrer
    ;;
stop)
    if [ -d "$dossier/data" ]; then
        en_tant_que_serveur "$bin/pg_ctl" -D "$dossier/data" -m fast -w stop >/dev/null || true
    fi
    rm -rf "$dossier"
    ;;
*)
    echo "usage : serveur.sh start|stop DOSSIER, serveur.sh restart DOSSIER [fast|immediate]" >&2
    exit 2
    ;;
esac
