/*
 * Prepares typed bytes in two separate ways: as whole lines and as single key presses.
 * LineSplitter and KeyCounter keep unfinished input between calls, so a line or a character may
 * arrive in pieces. decode_utf8 and refusal_for keep nothing and judge one complete piece at a
 * time.
 */
#include "chat/chat_input.h"

#include <QStringDecoder>

#include "training/training_base.h"

namespace talven {

std::optional<QString> decode_utf8(QByteArrayView bytes) {
  // Stateless makes a sequence cut off at the end an error too, instead of being held for a next
  // call.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

QString refusal_for(const QString& line) {
  for (const QChar c : line) {
    if (c == u'|' || c == u'\r' || c == u'\n')
      return QStringLiteral("Фраза не принята: ") + unstorable_reason(QString(c));
  }
  return {};
}

// An empty line comes back as an empty array, nullopt only when no LF is buffered yet. LF is never
// part of a longer UTF-8 character, so cutting at the byte splits none.
std::optional<QByteArray> LineSplitter::next() {
  const qsizetype end = buffer_.indexOf('\n');
  if (end < 0) return std::nullopt;
  QByteArray line = buffer_.left(end);
  buffer_.remove(0, end + 1);
  if (line.endsWith('\r')) line.chop(1);
  return line;
}

// Call it once next() has given nullopt; before that the buffer may still hold several lines,
// which would come back as one.
std::optional<QByteArray> LineSplitter::rest() {
  if (buffer_.isEmpty()) return std::nullopt;
  QByteArray line = buffer_;
  buffer_.clear();
  if (line.endsWith('\r')) line.chop(1);
  return line;
}

KeyCounter::Result KeyCounter::feed(unsigned char byte) {
  switch (escape_) {
    case Escape::No: break;
    case Escape::Started:
      if (byte == '[') {
        escape_ = Escape::Csi;
        return Result::None;
      }
      if (byte == 'O') {
        escape_ = Escape::Ss3;
        return Result::None;
      }
      // Alt with a key: the key's text, as the window sees it.
      escape_ = Escape::No;
      // The byte goes on to text_byte, so a second ESC starts a new sequence.
      break;
    case Escape::Csi:
      if (byte >= 0x20 && byte <= 0x3F) return Result::None;  // parameters and intermediates
      escape_ = Escape::No;
      if (byte >= 0x40 && byte <= 0x7E) return Result::None;  // the final byte
      // A byte that cannot belong to the sequence ends it and is read as text, so CR still counts
      // as Enter.
      break;
    case Escape::Ss3: escape_ = Escape::No; return Result::None;
  }
  return text_byte(byte);
}

KeyCounter::Result KeyCounter::text_byte(unsigned char byte) {
  if (pending_ > 0) {
    if (byte < low_ || byte > high_) {
      pending_ = 0;
      return Result::Invalid;
    }
    // Each continuation byte adds six bits: for "я", D1 leaves 0x11, and 8F makes 0x440 | 0x0F =
    // 0x44F. The narrowed range holds for the first one only, hence the reset.
    code_ = (code_ << 6) | (byte & 0x3F);
    low_ = 0x80;
    high_ = 0xBF;
    return --pending_ == 0 ? Result::Key : Result::None;
  }
  if (byte == 0x1B) {
    escape_ = Escape::Started;
    return Result::None;
  }
  if (byte == '\r' || byte == '\n') return Result::Enter;
  if (byte < 0x80) {
    code_ = byte;
    return byte > 0 ? Result::Key : Result::None;
  }
  // The lead byte fixes the length and, against overlong forms, surrogates
  // and code points past U+10FFFF, the range of the first continuation byte.
  low_ = 0x80;
  high_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    pending_ = 1;
    code_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    pending_ = 2;
    code_ = byte & 0x0F;
    if (byte == 0xE0) low_ = 0xA0;
    if (byte == 0xED) high_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    pending_ = 3;
    code_ = byte & 0x07;
    if (byte == 0xF0) low_ = 0x90;
    // F4 90 80 80 would be U+110000, one past the last code point.
    if (byte == 0xF4) high_ = 0x8F;
  } else {
    return Result::Invalid;
  }
  return Result::None;
}

}  // namespace talven
