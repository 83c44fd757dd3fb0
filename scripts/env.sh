# Sourced by the scripts: where the project's private PostgreSQL cluster lives and how to reach it.
# CATASTIF_DB (a libpq connection string) is what the program connects with: the application's role,
# without superuser rights. CATASTIF_ADMIN_DB is the superuser's, for catastif-db and the tests' set-up.
# Setting CATASTIF_DB points everything at another server instead (CATASTIF_ADMIN_DB defaults to it).
CATASTIF_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
if [ -z "${CATASTIF_DATA:-}" ]; then
  if [ "$(id -u)" = 0 ]; then
    # The server runs as the postgres system user, which cannot enter root's home.
    CATASTIF_DATA=/var/lib/catastif/pg
  else
    CATASTIF_DATA=${XDG_DATA_HOME:-$HOME/.local/share}/catastif/pg
  fi
fi
CATASTIF_CLUSTER=$CATASTIF_DATA/cluster
CATASTIF_SOCKET_DIR=$CATASTIF_DATA/run
CATASTIF_LOG=$CATASTIF_DATA/server.log
CATASTIF_BUILD=${CATASTIF_BUILD:-$CATASTIF_ROOT/build}
export CATASTIF_DATA
if [ -z "${CATASTIF_DB:-}" ]; then
  export CATASTIF_LOCAL_DB=1
  export CATASTIF_DB="host=$CATASTIF_SOCKET_DIR user=catastif_app dbname=catastif"
  export CATASTIF_ADMIN_DB="host=$CATASTIF_SOCKET_DIR user=catastif dbname=catastif"
fi
export CATASTIF_ADMIN_DB=${CATASTIF_ADMIN_DB:-$CATASTIF_DB}

# Runs a command as the server's user: root hands it to postgres, anyone else runs it as is.
as_server_user() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}
