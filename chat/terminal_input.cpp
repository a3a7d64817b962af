#include "chat/terminal_input.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// readline's headers need stdio first.
#include <readline/history.h>
#include <readline/readline.h>

namespace talven {
namespace {

int signal_pipe[2] = {-1, -1};

void on_signal(int number) {
  const unsigned char byte = static_cast<unsigned char>(number);
  const int saved = errno;
  [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
  errno = saved;
}

const char kPrompt[] = "Ты: ";

}  // namespace

TerminalInput* TerminalInput::current_ = nullptr;

bool terminal_speaks_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

TerminalInput::TerminalInput(ChatSession& session) : session_(session), input_(STDIN_FILENO, QSocketNotifier::Read) {
  current_ = this;
  connect(&input_, &QSocketNotifier::activated, this, &TerminalInput::readable);
  input_.setEnabled(false);
  // Ctrl+C, a closed terminal and a resize reach the event loop through a
  // pipe: readline must give the terminal back before the program leaves.
  if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    signals_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
    connect(signals_, &QSocketNotifier::activated, this, &TerminalInput::signalled);
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) sigaction(number, &action, nullptr);
  }
}

TerminalInput::~TerminalInput() {
  stop();
  // What was typed while the persona was leaving goes nowhere, not to the shell.
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  current_ = nullptr;
}

void TerminalInput::start() {
  rl_readline_name = "talven-chat";
  rl_catch_signals = 0;
  rl_catch_sigwinch = 0;
  rl_getc_function = &TerminalInput::read_byte;
  rl_callback_handler_install(kPrompt, &TerminalInput::line_entered);
  installed_ = true;
  input_.setEnabled(true);
}

int TerminalInput::read_byte(FILE* stream) {
  TerminalInput* self = current_;
  // After bytes that are not UTF-8, readline must not wait for the rest of a
  // character that never comes: the end of the input closes the line at once.
  if (!self || self->invalid_) return EOF;
  unsigned char byte = 0;
  for (;;) {
    const ssize_t n = ::read(fileno(stream), &byte, 1);
    if (n == 1) break;
    if (n < 0 && errno == EINTR) continue;
    return EOF;
  }
  switch (self->keys_.feed(byte)) {
    case KeyCounter::Result::Key: self->session_.key(self->keys_.code()); break;
    case KeyCounter::Result::Invalid: self->invalid_ = true; return EOF;
    case KeyCounter::Result::None:
    case KeyCounter::Result::Enter: break;
  }
  return byte;
}

void TerminalInput::line_entered(char* line) {
  TerminalInput* self = current_;
  if (!self) {
    std::free(line);
    return;
  }
  if (self->invalid_) {
    std::free(line);
    self->session_.finish(
        2, QStringLiteral("talven-chat: ввод не в кодировке UTF-8; беседа прервана, строка не сказана."));
    return;
  }
  if (!line) {  // Ctrl+D on an empty line
    self->session_.finish(0);
    return;
  }
  const QString text = QString::fromUtf8(line);
  if (*line) add_history(line);
  std::free(line);
  std::fflush(rl_outstream);  // readline's line end before the answer
  self->in_handler_ = true;
  self->session_.say(text);
  self->in_handler_ = false;
}

void TerminalInput::readable() {
  if (!installed_) return;
  rl_callback_read_char();
}

void TerminalInput::signalled() {
  unsigned char number = 0;
  while (::read(signal_pipe[0], &number, 1) == 1) {
    if (number == SIGWINCH) {
      if (installed_) rl_resize_terminal();
      continue;
    }
    hide_line();
    session_.finish(number == SIGINT ? 130 : 128 + number);
    return;
  }
}

void TerminalInput::hide_line() {
  // Inside the line handler readline has already left the line.
  if (!installed_ || in_handler_) return;
  rl_clear_visible_line();
  std::fflush(rl_outstream);
}

void TerminalInput::show_line() {
  if (!installed_ || in_handler_) return;
  rl_forced_update_display();
  std::fflush(rl_outstream);
}

void TerminalInput::stop() {
  input_.setEnabled(false);
  if (!installed_) return;
  installed_ = false;
  rl_callback_handler_remove();
  std::fflush(rl_outstream);
}

}  // namespace talven
