// talven-check-persona [--small-talk FILE] [--verbose] DIR: checks the persona
// directory DIR (the one holding talven3.cfg and Person/) and says what each
// file holds and every problem found; exit status 1 when there is one.
// talven-check-persona --normalise DIR: puts the free-order phrases of
// DIR/Person/base0.tv3 in their sorted form.
// talven-check-persona --phrase-moods [--fix] DIR: lists the phrases whose
// mood is not the one the keywords give them; --fix sets those moods.
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "tools/persona_check.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: talven-check-persona [--small-talk FILE] [--verbose] DIR\n"
               "       talven-check-persona --normalise DIR\n"
               "       talven-check-persona --phrase-moods [--fix] DIR\n");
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
  bool phrase_moods = false;
  bool fix = false;
  QString dir;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == QStringLiteral("--small-talk") && !args.isEmpty())
      small_talk = args.takeFirst();
    else if (arg == QStringLiteral("--verbose"))
      verbose = true;
    else if (arg == QStringLiteral("--normalise"))
      normalise = true;
    else if (arg == QStringLiteral("--phrase-moods"))
      phrase_moods = true;
    else if (arg == QStringLiteral("--fix"))
      fix = true;
    else if (!arg.startsWith(u'-') && dir.isEmpty())
      dir = arg;
    else
      return usage();
  }
  const bool checking = verbose || !small_talk.isEmpty();
  if (dir.isEmpty() || (normalise && (checking || phrase_moods || fix)) || (phrase_moods && checking) ||
      (fix && !phrase_moods))
    return usage();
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

  if (phrase_moods) {
    QString error;
    QStringList changes;
    const int differ = talven::check::PhraseMoods(dir, fix, &changes, &error);
    if (differ < 0) {
      std::fprintf(stderr, "talven-check-persona: %s\n", qUtf8Printable(error));
      return 1;
    }
    for (const QString& line : changes) print(line);
    std::printf("%d phrase moods differ%s\n", differ, fix && differ > 0 ? ", set" : "");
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
