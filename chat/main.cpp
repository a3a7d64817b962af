// talven-chat: TALVEN in a terminal, or scripted, or a conversation file
// checked on a copy of the persona (see --help).
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <clocale>
#include <memory>

#include "chat/chat_driver.h"
#include "chat/chat_options.h"
#include "chat/chat_session.h"
#include "chat/check_runner.h"
#include "chat/persona_access.h"
#include "chat/printer.h"
#include "chat/terminal_input.h"
#include "shell/qt_timers.h"

using namespace talven;

namespace {

// A closed standard input or error would be the next file opened: a persona
// file could then be read as the person's lines or written with messages.
void hold_standard_streams() {
  // Standard output is not held here: main tests it right afterwards and leaves with status 2 when
  // it is closed.
  for (int fd : {STDIN_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFL) != -1) continue;
    const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    // open() takes the lowest free descriptor. With 1 and 2 both closed it returns 1, so the
    // stream is moved to 2 and 1 is closed again; otherwise output_open() would take /dev/null for
    // a real output.
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

void report_all(Printer& printer, Problems& problems) {
  for (const QString& message : problems.take_new()) printer.err(QStringLiteral("talven-chat: ") + message);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before anything that opens a file, since the first file opened could take a free
  // descriptor 0 or 2.
  hold_standard_streams();
  StdPrinter printer;
  if (!StdPrinter::output_open()) {
    printer.err(QStringLiteral("talven-chat: стандартный вывод закрыт: TALVEN некуда отвечать."));
    return 2;
  }
  std::setlocale(LC_ALL, "");
  QCoreApplication app(argc, argv);

  QString error;
  const std::optional<ChatOptions> parsed = parse_chat_options(app.arguments().mid(1), &error);
  if (!parsed) {
    printer.err(QStringLiteral("talven-chat: %1 (справка: talven-chat --help)").arg(error));
    return 2;
  }
  const ChatOptions& options = *parsed;
  // out() adds a line end of its own, so the text gives up its last character.
  if (options.mode == ChatOptions::Mode::Help) return printer.out(chat_help_text().chopped(1)) ? 0 : 2;

  const bool terminal = ::isatty(STDIN_FILENO) == 1;
  if (terminal && options.mode == ChatOptions::Mode::Talk && !terminal_speaks_utf8()) {
    printer.err(
        QStringLiteral("talven-chat: терминал работает не в UTF-8; задайте такой язык, например LANG=ru_RU.UTF-8 "
                       "или C.UTF-8."));
    return 2;
  }

  Problems problems;
  const QString root = chat_persona_directory(options.persona, &problems, &error);
  report_all(printer, problems);
  if (root.isEmpty()) {
    printer.err(QStringLiteral("talven-chat: ") + error);
    return 2;
  }
  // Leaves before the write test below: a check talks to a copy, so a read-only persona can still
  // be checked.
  if (options.mode == ChatOptions::Mode::Check) return run_check_command(options, root, printer);
  if (const QString why = unwritable_reason(root); !why.isEmpty()) {
    printer.err(QStringLiteral("talven-chat: ") + why);
    return 2;
  }

  std::unique_ptr<Random> random;
  if (options.seed)
    random = std::make_unique<FixedSeedRandom>(*options.seed);
  else
    random = std::make_unique<SystemRandom>();
  const ChatClock clock(options.date, options.hour);
  QtTimers timers;
  ChatDriver driver(root, *random, clock, timers, &problems);
  driver.set_accounts(options.explain || options.json);
  driver.start();
  // The pulse has nothing to show here.
  timers.disable(TimerId::Timer6);

  ChatSession session(driver, timers, printer, options, problems);
  int status = 0;
  // Connected before anything is shown, so that a session ending early still leaves its code in
  // `status`.
  QObject::connect(&session, &ChatSession::done, &app, [&status](int code) {
    status = code;
    QCoreApplication::exit(code);
  });
  session.show_problems();

  // Declared after the session and so destroyed before it; the destructor of TerminalInput takes
  // readline off the terminal.
  std::unique_ptr<TerminalInput> keyboard;
  std::unique_ptr<StreamInput> stream;
  if (terminal) {
    printer.out(QStringLiteral("TALVEN слушает. Напишите реплику и нажмите Enter; Ctrl+D — выход."));
    keyboard = std::make_unique<TerminalInput>(session);
    session.set_editor(keyboard.get());
    timers.set_live(true);
    keyboard->start();
  } else {
    stream = std::make_unique<StreamInput>(session, STDIN_FILENO);
    session.set_editor(stream.get());
    // Timer3 is ticked by hand, so the opening remark comes before the event loop runs and does
    // not depend on live timers.
    if (options.opening)
      if (const std::optional<Reaction> opening = driver.tick(TimerId::Timer3)) session.show(*opening);
    timers.set_live(options.timers);
  }
  // QCoreApplication::exit() has no effect before exec(), so a session that has already finished
  // must return here or the loop would start with nobody left to end it.
  if (session.finished()) return status;
  app.exec();
  return status;
}
