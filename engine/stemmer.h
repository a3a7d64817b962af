#pragma once
// The Snowball Russian stemmer: "рада", "рад" and "радо" all give "рад", so
// words meet across gender, number and case endings.
#include <QHash>
#include <QString>

struct sb_stemmer;

namespace talven {

class Stemmer {
 public:
  Stemmer();
  ~Stemmer();
  Stemmer(const Stemmer&) = delete;
  Stemmer& operator=(const Stemmer&) = delete;

  // The stem of a lower-case word; a word the stemmer cannot take (none on
  // this machine) stays as it is. Stems are remembered, as a base repeats its words.
  const QString& stem(const QString& word);

 private:
  sb_stemmer* stemmer_ = nullptr;
  QHash<QString, QString> known_;
};

}  // namespace talven
