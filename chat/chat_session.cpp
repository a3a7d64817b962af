/*
 * Runs a talk on the event loop. Timer firings and the person's lines both go to the driver, and
 * the reactions that come back pass through show, which hides the typed line, prints and brings it
 * back. StreamInput reads a descriptor, cuts the bytes into lines, decodes them and hands them to
 * the session. Everything that ends the talk meets in finish, which acts once, stops timers and
 * input, and emits done with the exit status: 0 for an ordinary end, 2 for a failure.
 */
#include "chat/chat_session.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>

#include "chat/chat_output.h"

namespace talven {

ChatSession::ChatSession(ChatDriver& driver, QtTimers& timers, Printer& printer, const ChatOptions& options,
                         Problems& problems)
    : driver_(driver), timers_(timers), printer_(printer), options_(options), problems_(problems) {
  connect(&timers_, &QtTimers::fired, this, &ChatSession::on_timer);
}

void ChatSession::on_timer(TimerId id) {
  if (finished_) return;
  if (id == TimerId::Timer2) {
    finish(0);
    return;
  }
  if (const std::optional<Reaction> reaction = driver_.tick(id)) show(*reaction);
  show_problems();
}

void ChatSession::say(const QString& line) {
  // The driver can have ended before the session is finished, while Timer2 is still to fire; a
  // line that comes in between is dropped.
  if (finished_ || driver_.ended()) return;
  show(driver_.enter(line));
  show_problems();
}

void ChatSession::print(const Reaction& r) {
  bool ok = true;
  if (options_.json) {
    ok = printer_.out(json_line(r));
  } else if (r.kind == ReactionKind::Refused) {
    // In text mode a refusal goes to the error stream, so standard output keeps only the talk; in
    // JSON mode it is an object among the others.
    printer_.err(QStringLiteral("talven-chat: ") + r.refusal);
  } else {
    ok = printer_.out(reaction_text(r, options_.emoji));
    const QString why = options_.explain ? explain_line(r) : QString();
    if (ok && !why.isEmpty()) ok = printer_.out(why);
  }
  if (!ok) finish(2, QStringLiteral("talven-chat: стандартный вывод закрыт, беседа прервана."));
}

void ChatSession::show(const Reaction& reaction) {
  if (finished_) return;
  if (editor_) editor_->hide_line();
  print(reaction);
  // print finishes the session when the output is closed, and after that the input line must not
  // be shown again.
  if (finished_) return;
  if (!driver_.ended()) {
    if (editor_) editor_->show_line();
    return;
  }
  // As the window: the entry closes, and the program 3 s later on Timer2;
  // without live timers there is nothing to wait for.
  if (editor_) editor_->stop();
  if (!timers_.live()) finish(0);
}

void ChatSession::show_problems() {
  if (!problems_.has_new() || finished_) return;
  if (editor_) editor_->hide_line();
  for (const QString& message : problems_.take_new()) printer_.err(QStringLiteral("talven-chat: ") + message);
  if (editor_ && !driver_.ended()) editor_->show_line();
}

void ChatSession::finish(int status, const QString& message) {
  if (finished_) return;
  // Set before the calls below, so that a handler of done, or anything else that comes back here,
  // returns at once.
  finished_ = true;
  timers_.set_live(false);
  if (editor_) editor_->stop();
  if (!message.isEmpty()) printer_.err(message);
  emit done(status);
}

StreamInput::StreamInput(ChatSession& session, int fd)
    : session_(session), fd_(fd), notifier_(fd, QSocketNotifier::Read) {
  connect(&notifier_, &QSocketNotifier::activated, this, &StreamInput::readable);
}

void StreamInput::stop() { notifier_.setEnabled(false); }

bool StreamInput::say(const QByteArray& bytes) {
  ++line_number_;
  const std::optional<QString> line = decode_utf8(bytes);
  if (!line) {
    session_.finish(2, QStringLiteral("talven-chat: строка %1 ввода не в кодировке UTF-8; беседа прервана, эта "
                                      "строка не сказана.")
                           .arg(line_number_));
    return false;
  }
  session_.say(*line);
  // The notifier is also checked because show stops the input when the persona leaves, though the
  // session may live on until Timer2. The false result makes readable drop the lines still in its
  // buffer.
  return !session_.finished() && notifier_.isEnabled();
}

void StreamInput::readable() {
  char buffer[65536];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n < 0) {
    // Nothing was read, but nothing is broken either: return and let the notifier call again.
    if (errno == EINTR || errno == EAGAIN) return;
    session_.finish(2, QStringLiteral("talven-chat: стандартный ввод не читается."));
    return;
  }
  if (n > 0) {
    lines_.feed(QByteArrayView(buffer, n));
    while (const std::optional<QByteArray> line = lines_.next())
      if (!say(*line)) return;
    return;
  }
  stop();
  if (const std::optional<QByteArray> last = lines_.rest())
    if (!say(*last)) return;
  session_.finish(0);
}

}  // namespace talven
