// talven3.cfg of any bytes reads as a mode and a name without a line break,
// and a mode and name written read back as written, the name up to what an
// item read stops at.
#include "common/settings_file.h"
#include "fuzz_support.h"

using namespace talven;
using namespace talven::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const qint32 mode = static_cast<qint8>(in.byte());
  const QString& root = scratch_root();
  put_file(QStringLiteral("talven3.cfg"), in.rest());
  Problems problems;
  const Settings read = read_settings(root, &problems);
  FUZZ_CHECK(!read.user_name.contains(u'\r') && !read.user_name.contains(u'\n'));

  // The name as a person could have typed it: one line, trimmed.
  const QString name = read.user_name.trimmed();
  FUZZ_CHECK(write_settings(root, {mode, name}, &problems));
  Problems again;
  const Settings back = read_settings(root, &again);
  FUZZ_CHECK(back.text_only == mode);
  if (!name.contains(u',') && !name.startsWith(u'"')) FUZZ_CHECK(back.user_name == name);
  FUZZ_CHECK(again.all().isEmpty());
  return 0;
}
