#pragma once
// The sorted phrase base Person/base1.tv3 in memory: every record as the
// Windows-1251 bytes of its line in the file's own buffer (one byte a
// character), with its phrase mood, order flag and where its key ends; and,
// made the first time a search needs them, the indexes its passes find their
// records by (TextIndex, TokenIndex) and the normalised base of the tolerant
// search. PersonaBases keeps one copy per version of the file. A copy never
// changes once made, so any thread may read it; the indexes are made once
// whichever thread asks first.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

#include "common/problems.h"
#include "common/text_copy.h"

namespace talven {

class TextIndex;
class TokenIndex;
class TolerantBase;

class PhraseBase {
 public:
  PhraseBase();  // no records
  // The lines of a text that are records (a "|" after the third character);
  // the others are left out.
  explicit PhraseBase(std::shared_ptr<const TextCopy> text);
  // The same, taking over the indexes `previous` has made when they hold for
  // this text as well: every record's phrase and order flag as there, in the
  // same order (a new version that changed only replies).
  PhraseBase(std::shared_ptr<const TextCopy> text, const PhraseBase& previous);
  // Lines as a base file holds them, each in Windows-1251: a character
  // without a Windows-1251 form (an emoji too) stands as the one unassigned
  // byte 0x98, which matches nothing typed. For tests and tools.
  static PhraseBase from_lines(const QStringList& lines, const PhraseBase* previous = nullptr);
  // Person/base1.tv3 as it is now, for a turn that keeps no copies.
  static PhraseBase read(const QString& root, Problems* problems);

  qsizetype size() const;
  bool empty() const { return size() == 0; }
  QByteArrayView line_bytes(qsizetype record) const;
  // Characters 4 .. the one before the first "|".
  QByteArrayView phrase_bytes(qsizetype record) const;
  QString line(qsizetype record) const;
  QString phrase(qsizetype record) const;
  // Everything after the two characters that follow the key.
  QString replies(qsizetype record) const;
  int mood(qsizetype record) const;
  bool free_order(qsizetype record) const;

  const TextIndex& text_index() const;
  const TokenIndex& token_index() const;
  const TolerantBase& tolerant() const;
  bool tolerant_made() const;
  // This copy's indexes are those of another copy.
  bool shares_indexes(const PhraseBase& other) const;
  // Starts making the indexes the later passes need (TokenIndex, and the
  // tolerant search's when it may run) on threads of their own, while the
  // first passes run.
  void start_indexes(bool tolerant_too) const;
  // Every index at once, each on a thread of its own, for a base read in the background.
  void make_indexes(bool tolerant_too) const;

  bool same_copy(const PhraseBase& other) const { return data_ == other.data_; }

 private:
  struct Data;
  bool same_index_input(const PhraseBase& other) const;
  std::shared_ptr<Data> data_;
};

}  // namespace talven
