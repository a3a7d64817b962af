/*
 * Reads the command line into ChatOptions, supplies a clock whose date and hour can be fixed, and
 * holds the help text. parse_chat_options walks the arguments once, with take_value moving its
 * index past a separate value, and stops at the first error. The mode is settled only after the
 * walk, so the order of the options does not affect it.
 */
#include "chat/chat_options.h"

#include <QRegularExpression>

namespace talven {
namespace {

// "--seed=3" and "--seed 3" alike.
bool take_value(const QStringList& args, qsizetype& i, const QString& name, QString* value) {
  const QString& arg = args.at(i);
  if (arg == name) {
    // Without a next argument this is no match. parse_chat_options tests for that case beforehand,
    // or the option would be reported as unknown.
    if (i + 1 >= args.size()) return false;
    *value = args.at(++i);
    return true;
  }
  // The "=" is part of the comparison, so a longer name such as "--seeds=3" is not taken for
  // "--seed".
  if (arg.startsWith(name + u'=')) {
    *value = arg.mid(name.size() + 1);
    return true;
  }
  return false;
}

}  // namespace

// The two-digit year counts from 2000, and QDate wants year, month, day, so the captures are
// passed in reverse: "14.03.26" becomes QDate(2026, 3, 14).
std::optional<QDate> parse_chat_date(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^(\\d\\d)\\.(\\d\\d)\\.(\\d\\d)$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const QDate date(2000 + m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  // The pattern checks only the shape: "31.02.26" matches it and is turned down here, as no such
  // day exists.
  if (!date.isValid()) return std::nullopt;
  return date;
}

// error must point to a string, as it is written without a test; on success it is left untouched.
// An option with a value given twice keeps the later one.
std::optional<ChatOptions> parse_chat_options(const QStringList& args, QString* error) {
  ChatOptions o;
  bool help = false;
  // Stores the message and returns nullopt, which converts to the empty result, so each error
  // below is a single return.
  const auto fail = [error](const QString& message) {
    *error = message;
    return std::nullopt;
  };
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args.at(i);
    static const QStringList valued = {QStringLiteral("--seed"), QStringLiteral("--date"), QStringLiteral("--hour"),
                                       QStringLiteral("--persona"), QStringLiteral("--check")};
    // Only the bare name needs this test, since "--seed=3" carries its value. The next argument is
    // taken whatever it looks like: in "--seed --json" the value is "--json", which then fails as
    // a number.
    if (valued.contains(arg) && i + 1 >= args.size()) return fail(QStringLiteral("%1: не хватает значения").arg(arg));
    QString value;
    if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
      // Only noted here, so the remaining arguments are still checked: "--help" followed by an
      // unknown option is an error.
      help = true;
    } else if (arg == QStringLiteral("--explain")) {
      o.explain = true;
    } else if (arg == QStringLiteral("--json")) {
      o.json = true;
    } else if (arg == QStringLiteral("--emoji")) {
      o.emoji = true;
    } else if (arg == QStringLiteral("--timers")) {
      o.timers = true;
    } else if (arg == QStringLiteral("--opening")) {
      o.opening = true;
    } else if (take_value(args, i, QStringLiteral("--seed"), &value)) {
      bool ok = false;
      // ok turns false for empty text, for a sign or letters as in "-1" or "3x", and for numbers
      // above 4294967295. Without it, such input would pass as seed 0.
      const uint seed = value.toUInt(&ok);
      if (!ok) return fail(QStringLiteral("--seed: нужно целое число от 0 до 4294967295, а не «%1»").arg(value));
      o.seed = seed;
    } else if (take_value(args, i, QStringLiteral("--date"), &value)) {
      // An unreadable date leaves o.date empty, which the next line reports; the half-filled
      // options are dropped with it.
      o.date = parse_chat_date(value);
      if (!o.date) return fail(QStringLiteral("--date: нужна дата ДД.ММ.ГГ, например 14.03.26, а не «%1»").arg(value));
    } else if (take_value(args, i, QStringLiteral("--hour"), &value)) {
      bool ok = false;
      const int hour = value.toInt(&ok);
      // ok is tested as well because toInt gives 0 on failure, and 0 is a valid hour (midnight).
      // The limits are those of QTime, which is invalid from hour 24 on.
      if (!ok || hour < 0 || hour > 23)
        return fail(QStringLiteral("--hour: нужен час от 0 до 23, а не «%1»").arg(value));
      o.hour = hour;
    } else if (take_value(args, i, QStringLiteral("--persona"), &value)) {
      // Taken as written; whether the folder exists is not looked at here.
      o.persona = value;
    } else if (take_value(args, i, QStringLiteral("--check"), &value)) {
      o.check_file = value;
    } else {
      // Words without dashes end here too, and so do switches given a value, such as "--json=1",
      // because switches are compared whole.
      return fail(QStringLiteral("непонятный параметр «%1»").arg(arg));
    }
  }
  // Help wins over a check when both are given. With neither, mode keeps the value ChatOptions
  // starts with. A null check_file means that the option was not given.
  if (help)
    o.mode = ChatOptions::Mode::Help;
  else if (!o.check_file.isNull())
    o.mode = ChatOptions::Mode::Check;
  return o;
}

// Overrides only the parts that were fixed and lets the rest run on: with hour 9, 17:42:10 becomes
// 09:42:10 of the same date. Time can therefore step back: after 09:59:59 comes 09:00:00, and with
// a fixed date midnight returns to the start of that same day. Code that measures waiting time
// must not rely on this clock.
QDateTime ChatClock::now() const {
  QDateTime at = QDateTime::currentDateTime();
  if (date_) at.setDate(*date_);
  // Minutes and seconds come from the reading taken above, not from a second look at the system
  // clock, so the parts agree. Milliseconds become 0.
  if (hour_) at.setTime(QTime(*hour_, at.time().minute(), at.time().second()));
  return at;
}

// The same help twice, Russian first and then English, so a changed option has to be edited in
// both halves as well as in parse_chat_options. The ranges and the date form repeat what the
// parser enforces. The short form "-h" is accepted but not listed. The text ends with its own line
// break.
QString chat_help_text() {
  return QStringLiteral(
      "Использование: talven-chat [ПАРАМЕТРЫ]\n"
      "               talven-chat --check ФАЙЛ [ПАРАМЕТРЫ]\n"
      "\n"
      "Беседа с TALVEN в терминале: тот же собеседник, что в окне talven3, с теми же\n"
      "файлами. Папка собеседника та же, что у talven3: текущая, если в ней есть папка\n"
      "Person, иначе личная (~/.local/share/talven3).\n"
      "\n"
      "В терминале: напишите реплику и нажмите Enter. TALVEN здоровается сам через\n"
      "5 секунд, если вы не начали печатать, и заговаривает, когда вы молчите.\n"
      "Ctrl+D — выход. Если TALVEN прощается, программа закрывается через 3 секунды.\n"
      "Не из терминала (из файла или канала): строка на входе — ответ на выходе,\n"
      "без таймеров; первая реплика после приветствия остаётся без ответа\n"
      "(«TALVEN: *слушает*»).\n"
      "\n"
      "  --explain        после ответа строка о том, откуда он взят\n"
      "  --json           по объекту JSON на событие: entry, answer, mood, how...\n"
      "  --emoji          настроение значком, а не словом\n"
      "  --seed N         случайные числа с зерна N: беседу можно повторить\n"
      "  --date ДД.ММ.ГГ  сегодняшняя дата для настроения собеседника\n"
      "  --hour Ч         час дня (0..23)\n"
      "  --opening        не из терминала: сначала приветствие TALVEN\n"
      "  --timers         не из терминала: таймеры окна (приветствие, реплики в тишине)\n"
      "  --persona ПАПКА  папка собеседника (с папкой Person внутри)\n"
      "  --check ФАЙЛ     проверить беседу из файла на копии собеседника\n"
      "  --help           эта справка\n"
      "\n"
      "Файл проверки (UTF-8): «> реплика человека», затем строки ожидаемого ответа:\n"
      "«< текст», «< /регулярное выражение/» (можно /.../i), «<taught» (выученный\n"
      "ответ), «<topic» (ответ на тему), «<stock» (запасной), «<face» (только лицо),\n"
      "«<none» (без ответа),\n"
      "«<end» (TALVEN прощается), «<mood N». Строки «<» до первой «>» проверяют\n"
      "приветствие. «#» — комментарий; «@seed N», «@date ДД.ММ.ГГ», «@hour Ч»\n"
      "задают зерно, дату и час (по умолчанию 1, 01.01.26 и 12). Файл собеседника\n"
      "не меняется. Каждое расхождение: «строка N: ожидалось ..., ответ ...».\n"
      "\n"
      "Код выхода: 0 — всё хорошо, 1 — проверка нашла расхождения, 2 — ошибка\n"
      "(параметры, ввод не в UTF-8, нет папки собеседника или она только для чтения,\n"
      "закрыт стандартный вывод), 130 — выход по Ctrl+C.\n"
      "\n"
      "Usage: talven-chat [OPTIONS]\n"
      "       talven-chat --check FILE [OPTIONS]\n"
      "\n"
      "Talk to TALVEN in a terminal: the persona of the talven3 window, on the same\n"
      "files, found the same way (a Person folder in the working directory, else\n"
      "~/.local/share/talven3).\n"
      "\n"
      "In a terminal: type a line and press Enter. TALVEN greets you after 5 seconds\n"
      "unless you start typing, and speaks up when you are silent. Ctrl+D leaves;\n"
      "after TALVEN says goodbye the program ends 3 seconds later. With standard\n"
      "input not a terminal: one line in, one answer out, no timers; the first line\n"
      "after the greeting gets no answer (\"TALVEN: *слушает*\").\n"
      "\n"
      "  --explain        after each answer, a line saying how it was found\n"
      "  --json           one JSON object per event: entry, answer, mood, how...\n"
      "  --emoji          the mood as an emoji instead of a word\n"
      "  --seed N         draws from seed N, so a run can be repeated\n"
      "  --date DD.MM.YY  today's date for the persona's mood\n"
      "  --hour H         the hour of the day (0..23)\n"
      "  --opening        not a terminal: TALVEN's greeting first\n"
      "  --timers         not a terminal: the window's timers (greeting, remarks in silence)\n"
      "  --persona DIR    the persona directory (holding a Person folder)\n"
      "  --check FILE     check a conversation file on a copy of the persona\n"
      "  --help           this help\n"
      "\n"
      "A check file (UTF-8) holds \"> what the person says\" and, after it, what the\n"
      "answer must be: \"< text\", \"< /regular expression/\" (or /.../i), \"<taught\"\n"
      "(a taught reply), \"<topic\" (a reply on the line's topic), \"<stock\",\n"
      "\"<face\" (a face alone), \"<none\" (no answer),\n"
      "\"<end\" (TALVEN says goodbye), \"<mood N\". \"<\" lines before the first \">\"\n"
      "check the greeting. \"#\" starts a comment; \"@seed N\", \"@date DD.MM.YY\",\n"
      "\"@hour H\" fix the seed, date and hour (defaults 1, 01.01.26 and 12). The\n"
      "persona's files are not changed. Each difference is printed as\n"
      "\"строка N: ожидалось ..., ответ ...\" (line N: expected ..., answered ...).\n"
      "\n"
      "Exit status: 0 all well, 1 the check found differences, 2 an error (options,\n"
      "input not UTF-8, the persona directory missing or read-only, standard output\n"
      "closed), 130 after Ctrl+C.\n");
}

}  // namespace talven
