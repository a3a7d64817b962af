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
#include <vector>

#include "common/problems.h"
#include "common/text_copy.h"

namespace talven {

class TextIndex;
class TokenIndex;
class TolerantBase;

// The workers (common/parallel) the later indexes are made on; a TokenIndex
// patched hands a part of its work to a third.
inline constexpr int kTokenWorker = 0, kTolerantWorker = 1, kTokenPartWorker = 2;

// How a new version's records differ from those of the version before in
// their phrases and order flags: records [first, old_end) there became
// [first, new_end) here; those before are the same, those after the same a
// place (new_end - old_end) further on. The indexes of the version before
// are patched by it.
struct PhraseEdit {
  qsizetype first = 0, old_end = 0, new_end = 0;
  // The phrases of the records it took out, as they were.
  std::vector<QByteArray> removed;

  qsizetype shift() const { return new_end - old_end; }
  // A record of the version before, in this one; -1 for one taken out.
  qsizetype now(qsizetype record) const { return record < first ? record : record < old_end ? -1 : record + shift(); }
};

class PhraseBase {
 public:
  PhraseBase();  // no records
  // The lines of a text that are records (a "|" after the third character);
  // the others are left out.
  explicit PhraseBase(std::shared_ptr<const TextCopy> text);
  // The same, taking over the indexes `previous` has made when they hold for
  // this text as well: every record's phrase and order flag as there, in the
  // same order (a new version that changed only replies). When a few
  // records differ (kPatchedEdit at most, taken out and put in), its
  // indexes are made by patching those of `previous`. The records whose
  // lines the text took from `previous`'s are taken from it too.
  PhraseBase(std::shared_ptr<const TextCopy> text, const PhraseBase& previous);
  static constexpr qsizetype kPatchedEdit = 512;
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
  // Its indexes are, or will be, made by patching another copy's (for tests).
  bool patches_indexes() const;
  // Starts making the indexes the later passes need (TokenIndex, and the
  // tolerant search's when it may run) on threads of their own, while the
  // first passes run.
  void start_indexes(bool tolerant_too) const;
  // Every index at once, each on a thread of its own, for a base read in the background.
  void make_indexes(bool tolerant_too) const;

  bool same_copy(const PhraseBase& other) const { return data_ == other.data_; }

 private:
  struct Data;
  void read_records(qsizetype from_line, qsizetype to_line);
  PhraseEdit edit_from(const PhraseBase& previous, qsizetype front, qsizetype back) const;
  std::shared_ptr<Data> data_;
};

}  // namespace talven
