// The test binaries' precompiled headers: those of every target and the test framework's.
#pragma once

#include "pch.h"

#include <gtest/gtest.h>
