#pragma once
// The corrections window as a configuration of the report frame.
#include "reports/frame/descriptor.h"

namespace amendments {

const frame::WindowDescriptor& windowDescriptor();

// txtCodBanca: the accounts of the categories some client (or supplier, by the report kind) uses.
frame::Statement accountLookup(const frame::LookupContext& ctx);

}  // namespace amendments
