// The damage matrix (damage_matrix.h) over the training base and the two bases the analysis derives from it.
#include "damage_matrix.h"

using namespace talven;
using namespace talven::testing;

class DamagedTrainingBasesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { prefer_memory_tmpdir(); }
  void every_damage_data() { add_damage_rows({paths::base(0), paths::base(1), paths::base(3)}); }
  void every_damage() { check_damaged_file(); }
};

QTEST_MAIN(DamagedTrainingBasesTest)
#include "tst_damaged_training_bases.moc"
