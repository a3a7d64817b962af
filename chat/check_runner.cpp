/*
 * Plays a check script against a persona and reports where the answers differ. run_check_command
 * reads and parses the file, copies the persona, fixes the generator and the clock, and passes
 * them to run_check_script, which takes the steps in order through one driver, so earlier lines
 * can affect later answers. The result is the exit status: 0 when everything matched, 1 when there
 * are differences, 2 when the check could not be run.
 */
#include "chat/check_runner.h"

#include <QFile>
#include <QTemporaryDir>

#include "chat/chat_driver.h"
#include "chat/chat_input.h"
#include "chat/chat_output.h"
#include "chat/persona_access.h"
#include "shell/qt_timers.h"

namespace talven {
namespace {

// Used when neither the command line nor the script fixes a value, so that a check without
// directives still gets the same seed and time on every run.
constexpr quint32 kCheckSeed = 1;
const QDate kCheckDate(2026, 1, 1);
constexpr int kCheckHour = 12;

void print_reaction(Printer& printer, const Reaction& r, const ChatOptions& style) {
  if (r.kind == ReactionKind::Turn) printer.out(QStringLiteral("> ") + r.entry);
  printer.out(style.json ? json_line(r) : reaction_text(r, style.emoji).toUtf8());
  if (style.explain && !style.json) {
    const QString why = explain_line(r);
    if (!why.isEmpty()) printer.out(why);
  }
}

}  // namespace

CheckOutcome run_check_script(const CheckScript& script, const QString& root, Random& random, const Clock& clock,
                              Problems* problems, Printer* transcript, const ChatOptions* style) {
  CheckOutcome outcome;
  QtTimers timers;
  ChatDriver driver(root, random, clock, timers, problems);
  driver.start();
  for (const CheckStep& step : script.steps) {
    Reaction reaction;
    if (step.line == 0) {
      reaction.kind = ReactionKind::Opening;
      if (const std::optional<Reaction> said = driver.tick(TimerId::Timer3)) reaction = *said;
    } else {
      ++outcome.lines;
      reaction = driver.enter(step.said);
      if (reaction.kind == ReactionKind::Refused)
        outcome.differences << QStringLiteral("строка %1: %2").arg(step.line).arg(describe_reaction(reaction));
    }
    if (transcript && style) print_reaction(*transcript, reaction, *style);
    for (const Expectation& expected : step.expected) {
      ++outcome.expectations;
      // The refusal has already been added as one difference. A refused line with three
      // expectations thus adds 3 to the expectations but 1 to the differences.
      if (reaction.kind == ReactionKind::Refused) continue;  // already said
      const QString difference = check_difference(expected, reaction);
      if (!difference.isEmpty()) outcome.differences << difference;
    }
  }
  return outcome;
}

int run_check_command(const ChatOptions& options, const QString& persona_root, Printer& printer) {
  const QString& path = options.check_file;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    printer.err(QStringLiteral("talven-chat: файл проверки %1 не открывается: %2").arg(path, file.errorString()));
    return 2;
  }
  const std::optional<QString> text = decode_utf8(file.readAll());
  if (!text) {
    printer.err(QStringLiteral("talven-chat: файл проверки %1 не в кодировке UTF-8.").arg(path));
    return 2;
  }
  QStringList errors;
  const CheckScript script = parse_check(*text, &errors);
  // One unreadable line is enough to stop here, before the persona is copied or anything is said.
  if (!errors.isEmpty()) {
    for (const QString& error : errors) printer.err(QStringLiteral("%1: %2").arg(path, error));
    printer.err(QStringLiteral("talven-chat: файл проверки %1 не прочитан.").arg(path));
    return 2;
  }

  // The driver works in this copy, so what it writes under its root does not touch persona_root.
  // The directory is removed when the function returns, so it must outlive the run.
  QTemporaryDir copy;
  QString why;
  if (!copy.isValid() || !copy_persona(persona_root, copy.path(), &why)) {
    printer.err(QStringLiteral("talven-chat: не удалось сделать копию собеседника для проверки: %1").arg(why));
    return 2;
  }
  // The command line wins over the script, and the script over the default: with --seed 7 and
  // "@seed 3" the seed is 7, without the option 3, with neither 1. The date and the hour below
  // follow the same order.
  FixedSeedRandom random(options.seed.value_or(script.seed.value_or(kCheckSeed)));
  const FixedClock clock(QDateTime(options.date.value_or(script.date.value_or(kCheckDate)),
                                   QTime(options.hour.value_or(script.hour.value_or(kCheckHour)), 0)));
  Problems problems;
  const bool show = options.explain || options.json;
  const CheckOutcome outcome =
      run_check_script(script, copy.path(), random, clock, &problems, show ? &printer : nullptr, &options);
  // Problems go to the error stream after the run and do not change the exit status; only
  // differences do.
  for (const QString& message : problems.take_new()) printer.err(QStringLiteral("talven-chat: ") + message);

  for (const QString& difference : outcome.differences) printer.out(difference);
  const QString counts = QStringLiteral("реплик: %1, ожиданий: %2").arg(outcome.lines).arg(outcome.expectations);
  if (outcome.differences.isEmpty()) {
    printer.out(QStringLiteral("%1: всё совпало (%2).").arg(path, counts));
    return 0;
  }
  printer.out(QStringLiteral("%1: расхождений: %2 (%3).").arg(path).arg(outcome.differences.size()).arg(counts));
  return 1;
}

}  // namespace talven
