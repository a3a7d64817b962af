#pragma once
// What the person types, before it reaches the persona: lines cut from a byte
// stream, checked for UTF-8 and for what a conversation line cannot hold, and
// the bytes of a terminal counted as the window counts key presses.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace talven {

// The bytes as text, or nullopt when they are not valid UTF-8.
std::optional<QString> decode_utf8(QByteArrayView bytes);

// Why the line is refused, in the training window's words: a "|" would split
// the record the line is taught into, a line break the log line. Empty when
// the line may be said.
QString refusal_for(const QString& line);

// Cuts a byte stream into lines at LF; a CR right before it belongs to the
// line end, as in a file written on Windows.
class LineSplitter {
 public:
  void feed(QByteArrayView bytes) { buffer_.append(bytes); }
  // The next whole line, without its end.
  std::optional<QByteArray> next();
  // At the end of the input: what is left, as a last line without its end.
  std::optional<QByteArray> rest();

 private:
  QByteArray buffer_;
};

// A terminal's bytes as key presses. Every character typed is one key with its
// code, as in the window's entry box; the bytes of an escape sequence (arrows,
// Home, function keys) are none, as keys without text are none there; CR and
// LF are Enter, which the line editor takes.
class KeyCounter {
 public:
  enum class Result { None, Key, Enter, Invalid };
  Result feed(unsigned char byte);
  // The character code of the last Key.
  int code() const { return code_; }

 private:
  enum class Escape { No, Started, Csi, Ss3 };
  Result text_byte(unsigned char byte);

  Escape escape_ = Escape::No;
  int pending_ = 0;                         // continuation bytes still to come
  unsigned char low_ = 0x80, high_ = 0xBF;  // the range of the next continuation byte
  int code_ = 0;
};

}  // namespace talven
