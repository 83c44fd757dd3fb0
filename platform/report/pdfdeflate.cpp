// The PDF writer of the toolkit starts every stream's compression with zlib's deflateInit_ at the
// default level and offers no way to choose another. This library defines deflateInit_ itself; the
// dynamic linker binds the toolkit's call to the first definition in the program's search order, and
// this library, linked by the program, comes before zlib (which only the libraries need). The
// definition does what zlib's own does, deflateInit2_ with the default window, memory level and
// strategy, with the level asked for, or the fastest one inside a FastPdfCompression scope.
#include "platform/report/pdfdeflate.h"

#include <atomic>
#include <zlib.h>

namespace {

thread_local int fastPdfScopes = 0;
std::atomic<long> deflateStarts{0};

}  // namespace

extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp strm, int level, const char* version,
                                                                   int streamSize) {
  deflateStarts.fetch_add(1, std::memory_order_relaxed);
  if (fastPdfScopes > 0) level = Z_BEST_SPEED;
  return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, streamSize);
}

namespace report {

FastPdfCompression::FastPdfCompression() : outer_(fastPdfScopes++) {}

FastPdfCompression::~FastPdfCompression() { fastPdfScopes = outer_; }

long FastPdfCompression::streamsSeen() { return deflateStarts.load(std::memory_order_relaxed); }

}  // namespace report
