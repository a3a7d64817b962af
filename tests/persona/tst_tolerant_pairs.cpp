// The reviewed list of what the tolerant search takes for the test lines with
// the bundled persona. Any change of the algorithm or of the persona that
// changes a pair fails here, so that someone looks at the pairs again.
#include <QDir>
#include <QFile>
#include <QTest>

#include "common/settings_file.h"
#include "emotion/character_file.h"
#include "engine/tolerant_search.h"

using namespace talven;

namespace {

// Reads the test lines and the reviewed pairs from the source tree, runs the search once and
// compares the two lists in both directions. utf8_lines serves both inputs, so they share one
// format: UTF-8, with blank lines and lines starting with # left out. The tree's path is compiled
// in, so the working directory does not matter.
const QString kSource = QStringLiteral(TALVEN_SOURCE_DIR);

QStringList utf8_lines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty() && !trimmed.startsWith(u'#')) out.append(trimmed);
  }
  return out;
}

}  // namespace

class TolerantPairsTest : public QObject {
  Q_OBJECT

 private slots:
  void pairs_are_as_reviewed() {
    const QString persona = kSource + QStringLiteral("/persona");
    const PhraseBase base = PhraseBase::read(persona, nullptr);
    QStringList lines;
    const QDir sets(kSource + QStringLiteral("/tests/persona/lines"));
    for (const QString& name : sets.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
      lines += utf8_lines(sets.filePath(name));
    // An unreadable file yields no lines and no error, so this floor is what tells missing line
    // sets from a changed search.
    QVERIFY(lines.size() >= 250);
    const QStringList now = TolerantPairs(base, lines, load_character_file(persona, nullptr).match_threshold,
                                          read_settings(persona, nullptr).user_name);
    const QStringList reviewed = utf8_lines(kSource + QStringLiteral("/tests/persona/tolerant_pairs.txt"));
    QStringList differences;
    // Pairs are matched as whole strings wherever they stand, so reordering the list makes no
    // difference. A pair whose text changed is listed twice, as new and as gone.
    for (const QString& pair : now)
      if (!reviewed.contains(pair)) differences.append(QStringLiteral("new:  ") + pair);
    for (const QString& pair : reviewed)
      if (!now.contains(pair)) differences.append(QStringLiteral("gone: ") + pair);
    QVERIFY2(differences.isEmpty(),
             qPrintable(QStringLiteral("the tolerant search takes other phrases now; look at every pair, then write "
                                       "tests/persona/tolerant_pairs.txt anew with talven-coverage --write-pairs:\n") +
                        differences.join(u'\n')));
  }
};

QTEST_GUILESS_MAIN(TolerantPairsTest)
#include "tst_tolerant_pairs.moc"
