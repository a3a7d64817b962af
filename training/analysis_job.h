#pragma once
// The vocabulary analysis of a persona directory on a thread of its own, for
// a window that must not freeze meanwhile: start() returns at once, and the
// progress and the end come through the event loop of the thread that
// started it, as signals. The messages of the analysis (files it could not
// read or write) come with the end.
//
//   auto* job = new AnalysisJob(this);
//   connect(job, &AnalysisJob::progress, ...);   // passes 1..N+1 of N lines
//   connect(job, &AnalysisJob::finished, ...);   // AnalysisResult, messages
//   job->start(root);
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

#include "common/background_job.h"
#include "training/vocabulary_analysis.h"

namespace talven {

class AnalysisJob final : public QObject {
  Q_OBJECT

 public:
  explicit AnalysisJob(QObject* parent = nullptr);

  // False, and nothing starts, while an analysis is still running.
  bool start(const QString& root);
  bool running() const { return job_.running(); }
  // Waits up to `ms`; when the analysis ends in time, finished comes now.
  bool wait(int ms) { return job_.wait(ms); }

 signals:
  // The latest pass, at most once per turn of the event loop.
  void progress(qsizetype pass, qsizetype line_count);
  void finished(const talven::AnalysisResult& result, const QStringList& messages);

 private:
  BackgroundJob job_;
  std::atomic<qsizetype> pass_{0};
  std::atomic<qsizetype> lines_{0};
  std::atomic<bool> posted_{false};
};

}  // namespace talven
