#pragma once
// The tests' registry sees the sample component folder only.
#include "platform/com/registry.h"

inline void useSampleComponents() {
  static bool done = false;
  if (!done) {
    com::Registry::instance().scan(QStringLiteral(COM_SAMPLE_DIR));
    done = true;
  }
}

// Runs `fn`, which must throw com::Error; returns the error's number (0 when nothing was thrown).
template <class F>
long errorNumber(F fn) {
  try {
    fn();
  } catch (const com::Error& e) {
    return e.Number;
  }
  return 0;
}
