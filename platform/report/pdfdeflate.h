#pragma once
// How hard the PDF writer compresses the pages it writes.

namespace report {

// Inside its scope, on its thread, the streams the PDF writer compresses (page contents, embedded
// fonts) are compressed at zlib's fastest level instead of its default one: the same pages and the
// same text, a file about a fifth larger, made in a fraction of the compression's time (on a long
// report the default level took over a third of the printing time). Outside any scope, and on other
// threads, every compression keeps the level it asks for.
class FastPdfCompression {
public:
  FastPdfCompression();
  ~FastPdfCompression();
  FastPdfCompression(const FastPdfCompression&) = delete;
  FastPdfCompression& operator=(const FastPdfCompression&) = delete;

  // How many compressions started through this library's entry point so far (in any scope): a PDF
  // written without raising it went out at the default level (the program was linked with zlib
  // before this library).
  static long streamsSeen();

private:
  int outer_;
};

}  // namespace report
