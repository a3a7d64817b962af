#pragma once
// A conversation on the event loop: the window's timers fire as in talven3,
// the person's lines come from a terminal or a stream, and every reaction is
// printed as text, with how it was found, or as JSON.
#include <QObject>
#include <QSocketNotifier>

#include "chat/chat_driver.h"
#include "chat/chat_input.h"
#include "chat/chat_options.h"
#include "chat/printer.h"
#include "shell/qt_timers.h"

namespace talven {

// The input side, as the session needs it.
class LineEditor {
 public:
  virtual ~LineEditor() = default;
  // Around every print, so a remark appears above the line being typed.
  virtual void hide_line() {}
  virtual void show_line() {}
  // No more input: the talk is over.
  virtual void stop() = 0;
};

class ChatSession final : public QObject {
  Q_OBJECT
 public:
  ChatSession(ChatDriver& driver, QtTimers& timers, Printer& printer, const ChatOptions& options, Problems& problems);

  void set_editor(LineEditor* editor) { editor_ = editor; }
  // The person's line, Enter pressed.
  void say(const QString& line);
  void key(int code) { driver_.key(code); }
  void show(const Reaction& reaction);
  // Prints what the files said since the last look.
  void show_problems();
  // The end: the person left, the input ended or failed, or the persona left.
  void finish(int status, const QString& message = {});
  bool finished() const { return finished_; }

 signals:
  void done(int status);

 private:
  void on_timer(TimerId id);
  void print(const Reaction& reaction);

  ChatDriver& driver_;
  QtTimers& timers_;
  Printer& printer_;
  const ChatOptions& options_;
  Problems& problems_;
  LineEditor* editor_ = nullptr;
  bool finished_ = false;
};

// Lines from a pipe or a file: each one said as it comes; the end of the input
// ends the talk. Bytes that are not UTF-8 stop it before the line is said.
class StreamInput final : public QObject, public LineEditor {
  Q_OBJECT
 public:
  StreamInput(ChatSession& session, int fd);
  void stop() override;

 private:
  void readable();
  bool say(const QByteArray& bytes);

  ChatSession& session_;
  int fd_;
  QSocketNotifier notifier_;
  LineSplitter lines_;
  int line_number_ = 0;
};

}  // namespace talven
