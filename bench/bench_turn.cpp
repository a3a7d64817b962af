// A turn that matches nothing on a sorted phrase base of 50,000 records, at
// threshold 100 so every gate opens and all twelve passes run and then the
// tolerant search, against the time to read and decode the same file once;
// and the first turn after the base changed, which makes the normalised base anew.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "common/line_file.h"
#include "common/options_file.h"
#include "common/paths.h"
#include "engine/context.h"
#include "engine/phrase_search.h"
#include "engine/take_turn.h"
#include "engine/tolerant_search.h"
#include "support/recording_timers.h"

using namespace talven;
using talven::testing::RecordingTimers;

namespace {

constexpr int kRecords = 50000;
constexpr int kRuns = 15;

const QStringList kWords = {
    QStringLiteral("привет"), QStringLiteral("как"),     QStringLiteral("дела"),   QStringLiteral("ты"),
    QStringLiteral("где"),    QStringLiteral("живёшь"),  QStringLiteral("любишь"), QStringLiteral("музыку"),
    QStringLiteral("кошек"),  QStringLiteral("собак"),   QStringLiteral("погода"), QStringLiteral("сегодня"),
    QStringLiteral("завтра"), QStringLiteral("хорошая"), QStringLiteral("плохая"), QStringLiteral("книги"),
    QStringLiteral("читать"), QStringLiteral("играть"),  QStringLiteral("в"),      QStringLiteral("шахматы"),
    QStringLiteral("мне"),    QStringLiteral("скучно"),  QStringLiteral("весело"), QStringLiteral("почему"),
    QStringLiteral("что"),    QStringLiteral("делаешь"), QStringLiteral("Москва"), QStringLiteral("море"),
    QStringLiteral("зима"),   QStringLiteral("лето"),    QStringLiteral("работа"), QStringLiteral("отдых"),
};

QString random_phrase(QRandomGenerator& g) {
  QStringList words;
  const int n = 2 + g.bounded(6);
  for (int i = 0; i < n; ++i) words.append(kWords.at(g.bounded(kWords.size())));
  QString phrase = words.join(QLatin1Char(' '));
  phrase[0] = phrase[0].toUpper();
  static const char* ends[] = {"", "?", "!", ".", "..."};
  return phrase + QLatin1String(ends[g.bounded(5)]);
}

QStringList generated_base(QRandomGenerator& g) {
  QStringList lines;
  for (int i = 0; i < kRecords; ++i) {
    QString line = QString::number(g.bounded(2)) + QString::number(g.bounded(2)) + QString::number(1 + g.bounded(8)) +
                   random_phrase(g) + QStringLiteral("||");
    const int replies = 1 + g.bounded(4);
    for (int r = 0; r < replies; ++r) {
      if (r > 0) line += QLatin1Char('|');
      line += random_phrase(g) + QString::number(g.bounded(9));
    }
    lines.append(line);
  }
  // The analysis writes the longest key first.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const QString& a, const QString& b) { return a.indexOf(u'|') > b.indexOf(u'|'); });
  return lines;
}

void write_lines(const QString& path, const QStringList& lines) {
  LineWriter writer;
  for (const QString& line : lines) writer.text(line);
  if (!replace_file(path, writer.bytes(), nullptr)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// An old modification time, so the file's version is trusted and kept.
void settle(const QString& path, int seconds_ago) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite) ||
      !file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds_ago), QFileDevice::FileModificationTime))
    std::fprintf(stderr, "cannot date %s\n", qPrintable(path));
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QRandomGenerator g(20240214);
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(paths::kPersonDir);
  const QString root = dir.path();
  auto at = [&](const QString& relative) { return paths::in(root, relative); };
  write_lines(at(paths::kSettings), {number_item_text(0), QStringLiteral("Маша")});
  QStringList character;
  for (int v : {4, 300, 260, 90, 25, 80, 70, 90, 25, 12, 100, 75, 50}) character.append(number_item_text(v));
  character << QStringLiteral("14.02.24") << number_item_text(20) << number_item_text(35);
  write_lines(at(paths::kCharacter), character);
  QStringList history;
  for (int v : {40, 30, 5, 10, 8, 6, 7, 4, 1, 2, 1, 3, 2, 2, 1, 5}) history.append(number_item_text(v));
  write_lines(at(paths::kHistory), history);
  const QStringList records = generated_base(g);
  write_lines(at(paths::base(1)), records);
  settle(at(paths::base(1)), 3600);
  write_lines(at(paths::base(4)), {QStringLiteral("Ну")});
  write_lines(at(paths::base(5)), {QStringLiteral("вот так.")});
  write_lines(at(paths::base(6)), {QStringLiteral("Понятно.1"), QStringLiteral("Ух ты!6")});
  write_lines(at(paths::base(8)), {QStringLiteral("скучно8")});
  const QString file = at(paths::base(1));
  const QString entry = QStringLiteral("Сегодня мы с бабушкой пекли пироги с капустой");

  DialogueState state;
  ScreenModel screen;
  RecordingTimers timers;
  SystemRandom random;
  Problems problems;
  TolerantCache cache;
  Context ctx{state, screen, timers, random, root, &problems, nullptr, &cache};
  for (int k = 1; k <= 9; ++k) state.mood_chances[k] = 100;

  // The entry must reach the word-set passes and match nothing there either.
  state.match_threshold = 100;
  state.human_mood = 1;
  state.search_state = 1;
  state.entered_text = entry;
  PhraseBase check(root, nullptr);
  const int pass = SearchPhrases(state, entry, check, random);
  const bool tolerant_found = TolerantSearch(state, entry, *cache.get(check)).has_value();

  auto timed_turn = [&] {
    screen.text1 = entry;
    state.human_mood = 1;
    state.transcript_lines = {};
    QElapsedTimer t;
    t.start();
    TakeTurn(ctx);
    return t.nsecsElapsed() / 1e6;
  };
  std::vector<double> read_ms, turn_ms, letters_ms, changed_ms;
  qsizetype lines = 0;
  for (int run = 0; run < kRuns; ++run) {
    QElapsedTimer t;
    t.start();
    lines += read_lines(file).size();
    read_ms.push_back(t.nsecsElapsed() / 1e6);
    turn_ms.push_back(timed_turn());
  }
  write_options(root, Options{false}, nullptr);
  for (int run = 0; run < kRuns; ++run) letters_ms.push_back(timed_turn());
  write_options(root, Options{true}, nullptr);
  // One record changes and the file gets another time: the next turn makes the normalised base anew.
  const int builds_before = cache.builds();
  for (int run = 0; run < kRuns; ++run) {
    QStringList changed = records;
    changed.last() = changed.last() + QString::number(run % 10);
    write_lines(file, changed);
    settle(file, 3600 + run + 1);
    changed_ms.push_back(timed_turn());
  }
  const int rebuilt = cache.builds() - builds_before;
  const double read = median(read_ms);
  const double turn = median(turn_ms);
  const double letters = median(letters_ms);
  const double changed = median(changed_ms);
  std::printf("records: %d (%lld lines read per run), accepting pass: %d (0 = none), tolerant search: %s\n", kRecords,
              static_cast<long long>(lines / kRuns), pass, tolerant_found ? "found" : "nothing");
  std::printf("read and decode base1 once:             %7.2f ms (median of %d)\n", read, kRuns);
  std::printf("turn that matches nothing, twelve passes: %5.2f ms\n", letters);
  std::printf("turn that matches nothing, with tolerant: %5.2f ms   ratio to the read %.2f (goal at most 3)\n", turn,
              turn / read);
  std::printf("first turn after base1 changed:         %7.2f ms   ratio to the read %.2f (%d of %d made anew)\n",
              changed, changed / read, rebuilt, kRuns);
  return pass == 0 && !tolerant_found && rebuilt == kRuns ? 0 : 1;
}
