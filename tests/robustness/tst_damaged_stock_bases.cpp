// The damage matrix (damage_matrix.h) over the opening remarks, prefixes, suffixes, stock answers and farewells.
#include "damage_matrix.h"

using namespace talven;
using namespace talven::testing;

class DamagedStockBasesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { prefer_memory_tmpdir(); }
  void every_damage_data() {
    add_damage_rows({paths::base(2), paths::base(4), paths::base(5), paths::base(6), paths::base(7)});
  }
  void every_damage() { check_damaged_file(); }
};

QTEST_MAIN(DamagedStockBasesTest)
#include "tst_damaged_stock_bases.moc"
