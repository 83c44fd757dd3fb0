#pragma once
#include <QString>

namespace ado {
// The libpq connection string of the installation's database: CATASTIF_DB when set, otherwise the
// project's private cluster (see scripts/db).
QString defaultConnectionString();
}
