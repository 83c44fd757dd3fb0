#pragma once
#include <QString>

namespace ado {

// The server role the program and its components work as: it owns the application's schemas and
// has no superuser rights (it cannot read the server's files or change the server). `catastif-db
// init` creates it.
inline constexpr const char* kApplicationRole = "catastif_app";

// Cost of the bcrypt hashes that keep the users' passwords (2^12 rounds); a hash of a lower cost is
// made again at the user's next sign-in.
inline constexpr int kPasswordHashCost = 12;

// The libpq connection string the program works with: CATASTIF_DB when set, otherwise the project's
// private cluster (see scripts/db) as the application's role.
QString defaultConnectionString();

// The superuser's connection string, for catastif-db and the tests' set-up only: CATASTIF_ADMIN_DB,
// else CATASTIF_DB, else the private cluster as its superuser.
QString adminConnectionString();

}  // namespace ado
