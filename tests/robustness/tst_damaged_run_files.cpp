// The damage matrix (damage_matrix.h) over talven3's settings, the hand-over file and the pictures.
#include "damage_matrix.h"

using namespace talven;
using namespace talven::testing;

class DamagedRunFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { prefer_memory_tmpdir(); }
  void every_damage_data() {
    add_damage_rows({paths::kSettings, paths::kHandover, paths::kBackground, damage::kFaces});
  }
  void every_damage() { check_damaged_file(); }
};

QTEST_MAIN(DamagedRunFilesTest)
#include "tst_damaged_run_files.moc"
