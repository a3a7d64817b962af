// talven-analyse DIR: rebuilds DIR/Person/base1.tv3 and DIR/Person/base3.tv3
// from DIR/Person/base0.tv3, as the training window's analysis does.
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "training/vocabulary_analysis.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: talven-analyse DIR\n");
    return 2;
  }
  // A mistyped directory must not grow a fresh persona tree.
  if (!QFileInfo(args.at(1)).isDir()) {
    std::fprintf(stderr, "talven-analyse: %s is not a directory\n", qUtf8Printable(args.at(1)));
    return 2;
  }
  talven::Problems problems;
  const talven::AnalysisResult result = talven::AnalyseVocabulary(args.at(1), {}, &problems);
  for (const QString& message : problems.take_new()) std::fprintf(stderr, "%s\n", qUtf8Printable(message));
  if (!result.ok) return 1;
  std::printf("%lld lines analysed\n", static_cast<long long>(result.line_count));
  return 0;
}
