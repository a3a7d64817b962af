#pragma once
// Builds the sorted phrase base Person/base1.tv3 (longest key first) and the
// self-use base Person/base3.tv3 from the training base.
#include <QByteArray>
#include <QString>
#include <functional>

#include "common/problems.h"

namespace talven {

// Called with pass = 1..N+1 as the analysis would draw its progress bar,
// N being the number of lines of the training base. Every pass is reported,
// in order; a window may redraw less often. With N = 0 only pass 1 comes.
using AnalysisProgress = std::function<void(qsizetype pass, qsizetype line_count)>;

struct AnalysisResult {
  bool ok = false;
  qsizetype line_count = 0;  // N
};

// The training base is left as it is; a missing one is created empty. Each
// derived base is replaced whole, or left as it was when the analysis fails.
AnalysisResult AnalyseVocabulary(const QString& root, const AnalysisProgress& progress, Problems* problems);

// The same ordering on the bytes of a training base, without files.
struct DerivedBases {
  QByteArray sorted;    // Person/base1.tv3
  QByteArray self_use;  // Person/base3.tv3
  qsizetype line_count = 0;
};
// Reports passes 1..N; the caller reports N+1 once the bases are written.
DerivedBases derive_bases(const QByteArray& training_base, const AnalysisProgress& progress = {});

}  // namespace talven
