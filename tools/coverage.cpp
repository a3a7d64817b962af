// talven-coverage PERSONA_DIR LINES.txt...: for every line (UTF-8, one a
// line), how often the persona answers it with a taught phrase over many
// turns with seeded draws, which pass or tolerant step answered most and the
// phrase it took (or how often a topic of the line answered it); then the
// averages. Each turn starts afresh (a copy of the
// persona, its history as shipped, an empty transcript), so turns do not
// sway one another. --write-pairs FILE lists what the tolerant search alone
// takes for each line, for review.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

#include "common/line_file.h"
#include "common/options_file.h"
#include "common/paths.h"
#include "common/settings_file.h"
#include "emotion/character_file.h"
#include "emotion/mood_probabilities.h"
#include "engine/answer_trace.h"
#include "engine/persona_bases.h"
#include "engine/take_turn.h"
#include "engine/tolerant_search.h"
#include "shell/qt_timers.h"

using namespace talven;

namespace {

// The pairs are reviewed by people: every one must mean the same on both sides.
const QByteArray kPairsHeader =
    "# What the tolerant search takes for each line of the test sets with the bundled persona:\n"
    "# line → phrase. Every pair must mean the same thing. After a change, look at the\n"
    "# difference and write the list anew:\n"
    "#   talven-coverage --write-pairs tests/persona/tolerant_pairs.txt persona tests/persona/lines/*.txt\n";

struct Args {
  QString persona;
  QStringList files;
  int turns = 40;
  quint32 seed = 1;
  bool tolerant = true;
  bool topics = true;
  QString write_pairs;
};

// The same seed gives the same run; the mood timer's reseeding is ignored.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(quint32 seed) : engine_(seed) {}
  double Rnd() override { return static_cast<double>(engine_()) / 4294967296.0; }

 private:
  std::mt19937 engine_;
};

QStringList read_utf8_lines(const QString& path, bool* ok) {
  QFile file(path);
  *ok = file.open(QIODevice::ReadOnly);
  QStringList out;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) out.append(trimmed);
  }
  return out;
}

// A copy of the persona to talk to: the turns write its log and history.
class Sandbox {
 public:
  explicit Sandbox(const QString& source) {
    // A memory file system spares the disk the history's flushes.
    const QString shm = QStringLiteral("/dev/shm");
    if (QFileInfo(shm).isDir() && QFileInfo(shm).isWritable())
      dir_ = std::make_unique<QTemporaryDir>(shm + QStringLiteral("/talven-coverage-XXXXXX"));
    else
      dir_ = std::make_unique<QTemporaryDir>();
    const QDir from(QFileInfo(source).absoluteFilePath());
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    const QDateTime settled = QDateTime::currentDateTime().addSecs(-60);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString target = root() + QLatin1Char('/') + from.relativeFilePath(file);
      QDir().mkpath(QFileInfo(target).path());
      QFile::copy(file, target);
      QFile copy(target);
      copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
      // An old time, so the normalised base is made once and not at every turn.
      if (copy.open(QIODevice::ReadWrite)) copy.setFileTime(settled, QFileDevice::FileModificationTime);
    }
    history_ = read(paths::kHistory);
  }

  QString root() const { return dir_->path(); }
  bool valid() const { return dir_->isValid(); }
  void reset() const {
    replace_file(paths::in(root(), paths::kHistory), history_, nullptr);
    QFile::remove(paths::in(root(), paths::kDialogueLog));
  }

 private:
  QByteArray read(const QString& relative) const {
    QFile file(paths::in(root(), relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  std::unique_ptr<QTemporaryDir> dir_;
  QByteArray history_;
};

QString step_of(const AnswerTrace& t) {
  if (t.found_by == FoundBy::Pass)
    return t.pass < kPassW1 ? QStringLiteral("pass %1").arg(t.pass) : QStringLiteral("W%1").arg(t.pass - kPassW1 + 1);
  QStringList kinds;
  for (const WordReading& r : t.readings) {
    static const char* names[] = {"letters", "layout", "translit", "spelling"};
    const QString name = QLatin1String(names[static_cast<int>(r.kind)]);
    if (!kinds.contains(name)) kinds.append(name);
  }
  if (!t.fillers.isEmpty()) kinds.append(QStringLiteral("fillers"));
  if (kinds.isEmpty()) kinds.append(QStringLiteral("stems"));
  return QStringLiteral("tolerant: ") + kinds.join(u'+');
}

template <typename Map>
QString most(const Map& counts) {
  QString best;
  int n = -1;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > n) {
      best = it.key();
      n = it.value();
    }
  return best;
}

// Shares of turns, in percent.
struct Share {
  double taught = 0;  // a taught phrase's reply
  double words = 0;   // of those, said in words
  double topic = 0;   // a reply of a topic the line named
};

struct Tally {
  int lines = 0;
  Share sum;
  void add(const Share& s) {
    ++lines;
    sum.taught += s.taught;
    sum.words += s.words;
    sum.topic += s.topic;
  }
  void print(const char* what) const {
    if (lines == 0) return;
    std::printf("%-22s %4d lines  taught %5.1f%%  in words %5.1f%%  topic %5.1f%%\n", what, lines, sum.taught / lines,
                sum.words / lines, sum.topic / lines);
  }
};

class Runner {
 public:
  Runner(const Sandbox& box, const Args& args) : box_(box), args_(args), random_(args.seed) {}

  // The shares of turns answered by a taught phrase (and in words), and by a topic.
  Share line(const QString& line) {
    int taught = 0, words = 0, topic = 0;
    QMap<QString, int> steps, phrases, topics;
    for (int t = 0; t < args_.turns; ++t) {
      const AnswerTrace trace = turn(line);
      if (trace.found_by == FoundBy::Topic && trace.record.chosen > 0) {
        ++topic;
        ++topics[trace.topic_word];
        continue;
      }
      if (!trace.has_record || trace.record.chosen == 0 || trace.found_by == FoundBy::Stock) continue;
      ++taught;
      if (trace.shown == Shown::Words) ++words;
      ++steps[step_of(trace)];
      ++phrases[trace.record.phrase];
    }
    const Share s{100.0 * taught / args_.turns, 100.0 * words / args_.turns, 100.0 * topic / args_.turns};
    const QString step = taught ? most(steps) : topic ? QStringLiteral("topic") : QStringLiteral("stock");
    const QString took = taught ? most(phrases) : topic ? QStringLiteral("тема ") + most(topics) : QStringLiteral("-");
    std::printf("%5.1f%% %5.1f%%  %-28s %s  ->  %s\n", s.taught, s.words, qUtf8Printable(step), qUtf8Printable(line),
                qUtf8Printable(took));
    return s;
  }

  Problems& problems() { return problems_; }

 private:
  AnswerTrace turn(const QString& line) {
    box_.reset();
    DialogueState state;
    ScreenModel screen;
    QtTimers timers;  // not live: they keep their state and never fire
    AnswerTrace trace;
    Context ctx{state, screen, timers, random_, box_.root(), &problems_, &trace, &bases_};
    // A moment of the year drawn as well, so the persona's moods vary as they would.
    const QDateTime at(QDate(2026, 1, 1).addDays(draw(random_, 365)), QTime(draw(random_, 24), draw(random_, 60)));
    RunMoodTimer(state, box_.root(), FixedClock(at), random_, &problems_);
    screen.text1 = line;
    OnEntryKey(ctx, kEnterKey);
    return trace;
  }

  const Sandbox& box_;
  const Args& args_;
  SeededRandom random_;
  Problems problems_;
  PersonaBases bases_;
};

int write_pairs(const Args& args, const QList<QStringList>& sets) {
  Problems problems;
  const PhraseBase base = PhraseBase::read(args.persona, &problems);
  const qint32 threshold = load_character_file(args.persona, &problems).match_threshold;
  const QString name = read_settings(args.persona, &problems).user_name;
  QStringList pairs;
  for (const QStringList& lines : sets) pairs += TolerantPairs(base, lines, threshold, name);
  QByteArray text = kPairsHeader;
  for (const QString& pair : pairs) text += pair.toUtf8() + '\n';
  for (const QString& message : problems.take_new()) std::fprintf(stderr, "%s\n", qUtf8Printable(message));
  if (args.write_pairs == QStringLiteral("-")) {
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    return 0;
  }
  QString error;
  if (!replace_file(args.write_pairs, text, &error)) {
    std::fprintf(stderr, "talven-coverage: %s: %s\n", qUtf8Printable(args.write_pairs), qUtf8Printable(error));
    return 1;
  }
  std::printf("%lld pairs written to %s\n", static_cast<long long>(pairs.size()), qUtf8Printable(args.write_pairs));
  return 0;
}

bool parse(const QStringList& argv, Args& args) {
  for (int i = 1; i < argv.size(); ++i) {
    const QString& a = argv.at(i);
    const bool has_value = i + 1 < argv.size();
    if (a == QStringLiteral("--turns") && has_value)
      args.turns = std::max(1, argv.at(++i).toInt());
    else if (a == QStringLiteral("--seed") && has_value)
      args.seed = argv.at(++i).toUInt();
    else if (a == QStringLiteral("--write-pairs") && has_value)
      args.write_pairs = argv.at(++i);
    else if (a == QStringLiteral("--letters-only"))
      args.tolerant = false;
    else if (a == QStringLiteral("--no-topics"))
      args.topics = false;
    else if (a.startsWith(QStringLiteral("--")))
      return false;
    else if (args.persona.isEmpty())
      args.persona = a;
    else
      args.files.append(a);
  }
  return !args.persona.isEmpty() && !args.files.isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Args args;
  if (!parse(app.arguments(), args)) {
    std::fprintf(stderr,
                 "usage: talven-coverage [--turns N] [--seed N] [--letters-only] [--no-topics] [--write-pairs FILE|-] "
                 "PERSONA_DIR LINES.txt...\n");
    return 2;
  }
  if (!QFileInfo(paths::in(args.persona, paths::kPersonDir)).isDir()) {
    std::fprintf(stderr, "talven-coverage: %s holds no Person directory\n", qUtf8Printable(args.persona));
    return 2;
  }
  QList<QStringList> sets;
  for (const QString& file : args.files) {
    bool ok = false;
    sets.append(read_utf8_lines(file, &ok));
    if (!ok) {
      std::fprintf(stderr, "talven-coverage: cannot read %s\n", qUtf8Printable(file));
      return 2;
    }
  }
  if (!args.write_pairs.isEmpty()) return write_pairs(args, sets);

  Sandbox box(args.persona);
  if (!box.valid()) {
    std::fprintf(stderr, "talven-coverage: no room for a copy of the persona\n");
    return 1;
  }
  write_options(box.root(), Options{args.tolerant, args.topics}, nullptr);
  Runner runner(box, args);
  Tally all;
  QList<std::pair<QString, Tally>> by_file;
  for (qsizetype f = 0; f < sets.size(); ++f) {
    std::printf("== %s\n", qUtf8Printable(args.files.at(f)));
    Tally tally;
    for (const QString& line : sets.at(f)) {
      const Share s = runner.line(line);
      tally.add(s);
      all.add(s);
    }
    by_file.append({QFileInfo(args.files.at(f)).fileName(), tally});
  }
  std::printf("\n%d turns a line, seed %u, tolerant search %s, topics %s\n", args.turns, args.seed,
              args.tolerant ? "on" : "off", args.topics ? "on" : "off");
  for (const auto& [name, tally] : by_file) tally.print(qUtf8Printable(name));
  all.print("all");
  for (const QString& message : runner.problems().take_new()) std::fprintf(stderr, "%s\n", qUtf8Printable(message));
  return 0;
}
