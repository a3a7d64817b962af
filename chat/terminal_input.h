#pragma once
// The person at a terminal: readline's callback interface fed from the event
// loop, so the window's timers keep running while a line is typed. A remark
// appears above the line being typed, and the half line stays. Every key
// typed counts as a key press in the entry box.
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include "chat/chat_input.h"
#include "chat/chat_session.h"

namespace talven {

// Whether the terminal's locale is UTF-8; readline reads in the locale's encoding.
bool terminal_speaks_utf8();

class TerminalInput final : public QObject, public LineEditor {
  Q_OBJECT
 public:
  explicit TerminalInput(ChatSession& session);
  ~TerminalInput() override;

  void start();
  void hide_line() override;
  void show_line() override;
  void stop() override;

 private:
  static void line_entered(char* line);
  static int read_byte(FILE* stream);
  void readable();
  void signalled();

  static TerminalInput* current_;
  ChatSession& session_;
  QSocketNotifier input_;
  QSocketNotifier* signals_ = nullptr;
  KeyCounter keys_;
  QString prompt_;
  bool installed_ = false;
  bool in_handler_ = false;
  bool invalid_ = false;
};

}  // namespace talven
