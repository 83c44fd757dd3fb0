#pragma once
// The register window as data for the report frame.
#include "reports/frame/descriptor.h"

namespace cashbankbook {

const frame::WindowDescriptor& windowDescriptor();

// The company id the window was opened with (the register reads the company's name by it).
int& companyId();

}  // namespace cashbankbook
