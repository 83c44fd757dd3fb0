#pragma once
// The receipts and payments window as data: the partner report window's lookups and keys with this
// window's report types, instruments, groupings, sorts and the bank or cash desk field.
#include "reports/frame/descriptor.h"

namespace cashmovements {

const frame::WindowDescriptor& windowDescriptor();

// The lists of a report type (cmbApi row) and side.
QStringList groupings(bool receipts, int api);
QStringList sorts(bool receipts, int api);
QStringList instruments(int api);

}  // namespace cashmovements
