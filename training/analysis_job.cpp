/*
 * Runs AnalyseVocabulary through a BackgroundJob and turns its pass callbacks and its result into
 * signals. The work and end functions share one Outcome: the first fills it, the second emits it.
 */
#include "training/analysis_job.h"

#include <memory>

namespace talven {

AnalysisJob::AnalysisJob(QObject* parent) : QObject(parent) {}

bool AnalysisJob::start(const QString& root) {
  if (running()) return false;
  struct Outcome {
    AnalysisResult result;
    QStringList messages;
  };
  auto outcome = std::make_shared<Outcome>();
  return job_.start(
      [this, root, outcome] {
        Problems problems;
        outcome->result = AnalyseVocabulary(
            root,
            [this](qsizetype pass, qsizetype line_count) {
              pass_ = pass;
              lines_ = line_count;
              if (posted_.exchange(true)) return;
              job_.post([this] {
                // Cleared before the values are read: a pass stored after that read finds the flag
                // down and posts again, so the latest pass is still shown.
                posted_ = false;
                emit progress(pass_, lines_);
              });
            },
            &problems);
        outcome->messages = problems.take_new();
      },
      [this, outcome] { emit finished(outcome->result, outcome->messages); });
}

}  // namespace talven
