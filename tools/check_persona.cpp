// talven-check-persona [--small-talk FILE] [--verbose] DIR: checks the persona
// directory DIR (the one holding talven3.cfg and Person/) and says what each
// file holds and every problem found; exit status 1 when there is one.
// talven-check-persona --normalise DIR: puts the free-order phrases of
// DIR/Person/base0.tv3 in their sorted form.
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "tools/persona_check.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: talven-check-persona [--small-talk FILE] [--verbose] DIR\n"
               "       talven-check-persona --normalise DIR\n");
  return 2;
}

void print(const QString& line) { std::printf("%s\n", qUtf8Printable(line)); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString small_talk;
  bool verbose = false;
  bool normalise = false;
  QString dir;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == QStringLiteral("--small-talk") && !args.isEmpty())
      small_talk = args.takeFirst();
    else if (arg == QStringLiteral("--verbose"))
      verbose = true;
    else if (arg == QStringLiteral("--normalise"))
      normalise = true;
    else if (!arg.startsWith(u'-') && dir.isEmpty())
      dir = arg;
    else
      return usage();
  }
  if (dir.isEmpty() || (normalise && (verbose || !small_talk.isEmpty()))) return usage();
  if (!QFileInfo(dir).isDir()) {
    std::fprintf(stderr, "talven-check-persona: %s is not a directory\n", qUtf8Printable(dir));
    return 2;
  }

  if (normalise) {
    QString error;
    const int changed = talven::check::NormaliseTrainingBase(dir, &error);
    if (changed < 0) {
      std::fprintf(stderr, "talven-check-persona: %s\n", qUtf8Printable(error));
      return 1;
    }
    std::printf("%d free-order phrases put in their sorted form\n", changed);
    return 0;
  }

  const talven::check::Report report = talven::check::CheckPersona(dir, small_talk, verbose);
  for (const QString& line : report.summary) print(line);
  if (verbose)
    for (const QString& note : report.notes) print(QStringLiteral("note: ") + note);
  for (const QString& problem : report.problems) print(QStringLiteral("PROBLEM: ") + problem);
  print(report.problems.isEmpty() ? QStringLiteral("all checks passed")
                                  : QStringLiteral("%1 problems").arg(report.problems.size()));
  return report.problems.isEmpty() ? 0 : 1;
}
