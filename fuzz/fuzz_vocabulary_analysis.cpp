// A training base of any bytes: the sort-based analysis reports every pass in
// order and gives byte for byte what the step-by-step procedure gives.
#include "fuzz_support.h"
#include "training/literal_analysis.h"
#include "training/vocabulary_analysis.h"

using namespace talven;
using namespace talven::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  qsizetype expected_pass = 0;
  const DerivedBases fast = derive_bases(bytes, [&expected_pass](qsizetype pass, qsizetype line_count) {
    FUZZ_CHECK(pass == ++expected_pass && pass <= line_count);
  });
  FUZZ_CHECK(expected_pass == fast.line_count);
  // The literal procedure is quadratic: small bases only.
  if (fast.line_count <= 64) {
    const testing::LiteralBases slow = testing::literal_analysis(bytes);
    FUZZ_CHECK(slow.line_count == fast.line_count);
    FUZZ_CHECK(slow.sorted == fast.sorted);
    FUZZ_CHECK(slow.self_use == fast.self_use);
  }
  return 0;
}
