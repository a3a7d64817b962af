#include "engine/phrase_base.h"

#include <cstring>
#include <future>
#include <mutex>
#include <vector>

#include "common/cp1251.h"
#include "common/mood.h"
#include "common/paths.h"
#include "engine/text_index.h"
#include "engine/token_index.h"
#include "engine/tolerant_base.h"

namespace talven {

struct PhraseBase::Data {
  std::shared_ptr<const TextCopy> text;
  std::vector<quint32> line;  // the record's line in `text`
  std::vector<quint32> bar;   // index of its first "|"
  std::vector<quint8> mood;
  std::vector<quint8> free_order;

  // Made by whichever thread asks first, while the others wait.
  std::once_flag text_once, token_once, tolerant_once;
  std::unique_ptr<const TextIndex> text_index;
  std::unique_ptr<const TokenIndex> token_index;
  std::unique_ptr<const TolerantBase> tolerant;
};

PhraseBase::PhraseBase() : PhraseBase(std::make_shared<const TextCopy>()) {}

PhraseBase::PhraseBase(std::shared_ptr<const TextCopy> text) : data_(std::make_shared<Data>()) {
  Data& d = *data_;
  d.text = std::move(text);
  const qsizetype lines = d.text->size();
  d.line.reserve(static_cast<std::size_t>(lines));
  d.bar.reserve(static_cast<std::size_t>(lines));
  for (qsizetype i = 0; i < lines; ++i) {
    const QByteArrayView l = d.text->bytes(i);
    const void* hit = std::memchr(l.data(), '|', static_cast<std::size_t>(l.size()));
    const qsizetype bar = hit ? static_cast<const char*>(hit) - l.data() : -1;
    // As the training base refuses it: a first "|" before position 5 makes no key.
    if (bar < 4) continue;
    d.line.push_back(static_cast<quint32>(i));
    d.bar.push_back(static_cast<quint32>(bar));
    d.mood.push_back(static_cast<quint8>(mood_value(QChar(cp1251_char(static_cast<unsigned char>(l[2]))))));
    d.free_order.push_back(l[0] == '0' ? 1 : 0);
  }
}

PhraseBase PhraseBase::from_lines(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    for (const QChar c : line) {
      const int code = cp1251_code(c);
      bytes.append(static_cast<char>(code >= 0 ? code : 0x98));
    }
    bytes.append("\r\n");
  }
  return PhraseBase(std::make_shared<const TextCopy>(std::move(bytes), false));
}

PhraseBase PhraseBase::read(const QString& root, Problems* problems) {
  return PhraseBase(read_text_copy(root, paths::base(1), problems));
}

qsizetype PhraseBase::size() const { return static_cast<qsizetype>(data_->line.size()); }

QByteArrayView PhraseBase::line_bytes(qsizetype r) const { return data_->text->bytes(data_->line[r]); }

QByteArrayView PhraseBase::phrase_bytes(qsizetype r) const { return line_bytes(r).sliced(3, data_->bar[r] - 3); }

QString PhraseBase::line(qsizetype r) const { return decode_cp1251(line_bytes(r)); }

QString PhraseBase::phrase(qsizetype r) const { return decode_cp1251(phrase_bytes(r)); }

QString PhraseBase::replies(qsizetype r) const {
  const QByteArrayView l = line_bytes(r);
  const qsizetype from = data_->bar[r] + 2;
  return from <= l.size() ? decode_cp1251(l.sliced(from)) : QString();
}

int PhraseBase::mood(qsizetype r) const { return data_->mood[r]; }

bool PhraseBase::free_order(qsizetype r) const { return data_->free_order[r] != 0; }

const TextIndex& PhraseBase::text_index() const {
  std::call_once(data_->text_once, [this] { data_->text_index = std::make_unique<const TextIndex>(*this); });
  return *data_->text_index;
}

const TokenIndex& PhraseBase::token_index() const {
  std::call_once(data_->token_once, [this] { data_->token_index = std::make_unique<const TokenIndex>(*this); });
  return *data_->token_index;
}

const TolerantBase& PhraseBase::tolerant() const {
  std::call_once(data_->tolerant_once, [this] { data_->tolerant = std::make_unique<const TolerantBase>(*this); });
  return *data_->tolerant;
}

bool PhraseBase::tolerant_made() const { return data_->tolerant != nullptr; }

void PhraseBase::make_indexes() const {
  auto tokens = std::async(std::launch::async, [this] { token_index(); });
  auto normalised = std::async(std::launch::async, [this] { tolerant(); });
  text_index();
  tokens.get();
  normalised.get();
}

}  // namespace talven
