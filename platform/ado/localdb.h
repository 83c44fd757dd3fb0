#pragma once
#include <QString>

namespace ado {

// The server role the program and its components work as: it reads and writes the rows of the
// application's schemas and runs their functions, and nothing more (it owns nothing, so it cannot
// change, switch off or remove a table, trigger or function). `catastif-db init` creates it.
inline constexpr const char* kApplicationRole = "catastif_app";

// The role that owns the application's schemas and everything in them. It cannot log in: the
// server's superuser (catastif-db) acts for it, and the functions that must do more than the
// application's role may (SECURITY DEFINER) run as it.
inline constexpr const char* kOwnerRole = "catastif_owner";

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
