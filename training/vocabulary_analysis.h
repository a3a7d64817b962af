#pragma once
// Builds the sorted phrase base Person/base1.tv3 (longest key first) and the
// self-use base Person/base3.tv3 from the training base.
#include <QString>
#include <functional>

#include "common/problems.h"

namespace talven {

// Called with pass = 1..N+1 as the analysis would draw its progress bar,
// N being the number of lines of the training base.
using AnalysisProgress = std::function<void(qsizetype pass, qsizetype line_count)>;

struct AnalysisResult {
  bool ok = false;
  qsizetype line_count = 0;  // N
};

AnalysisResult AnalyseVocabulary(const QString& root, const AnalysisProgress& progress, Problems* problems);

}  // namespace talven
