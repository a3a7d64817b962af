// talven.tmp of any bytes is taken once and is gone after it; a code and a
// transcript line written are taken back as written.
#include <QFileInfo>

#include "common/cp1251.h"
#include "common/handover_file.h"
#include "fuzz_support.h"

using namespace talven;
using namespace talven::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const QString& root = scratch_root();
  const QString code = decode_cp1251(in.part());
  const QString line = decode_cp1251(in.part());
  put_file(QStringLiteral("talven.tmp"), in.rest());
  Problems problems;
  const std::optional<Handover> taken = take_handover(root, &problems);
  FUZZ_CHECK(taken.has_value());
  FUZZ_CHECK(!taken->text.contains(u'\r') && !taken->text.contains(u'\n'));
  FUZZ_CHECK(!QFileInfo::exists(root + QStringLiteral("/talven.tmp")));
  FUZZ_CHECK(!take_handover(root, &problems).has_value());

  // Codes are three digits and lines carry their nine-character prefix.
  const QString digits = code.left(3);
  bool plain = digits.size() == 3;
  for (const QChar c : digits) plain = plain && c >= u'0' && c <= u'9';
  const QString prefixed = QStringLiteral("Человек: ") + line;
  FUZZ_CHECK(write_handover(root, plain ? digits : QStringLiteral("10"), prefixed, &problems));
  const std::optional<Handover> back = take_handover(root, &problems);
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(back->code == (plain ? digits : QStringLiteral("10")));
  if (!line.contains(u'\r') && !line.contains(u'\n')) FUZZ_CHECK(back->text == line);
  return 0;
}
