#include "engine/stemmer.h"

#include <libstemmer.h>

namespace talven {

Stemmer::Stemmer() : stemmer_(sb_stemmer_new("russian", "UTF_8")) {}

Stemmer::~Stemmer() {
  if (stemmer_) sb_stemmer_delete(stemmer_);
}

const QString& Stemmer::stem(const QString& word) {
  auto it = known_.constFind(word);
  if (it != known_.constEnd()) return *it;
  QString stemmed = word;
  if (stemmer_) {
    const QByteArray utf8 = word.toUtf8();
    const sb_symbol* out =
        sb_stemmer_stem(stemmer_, reinterpret_cast<const sb_symbol*>(utf8.constData()), static_cast<int>(utf8.size()));
    // Out of memory is the only failure; the word then stands for itself.
    if (out) stemmed = QString::fromUtf8(reinterpret_cast<const char*>(out), sb_stemmer_length(stemmer_));
  }
  return *known_.insert(word, stemmed);
}

}  // namespace talven
