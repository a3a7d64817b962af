// The damage matrix (damage_matrix.h) over the character, history, card and keyword files and the
// list of what the persona missed.
#include "damage_matrix.h"

using namespace talven;
using namespace talven::testing;

class DamagedPersonaFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { prefer_memory_tmpdir(); }
  void every_damage_data() {
    add_damage_rows({paths::kCharacter, paths::kHistory, paths::kCard, paths::base(8), paths::kMissed});
  }
  void every_damage() { check_damaged_file(); }
  void without_the_person_directory() { check_damage(paths::kPersonDir, damage::Damage::Missing); }
};

QTEST_MAIN(DamagedPersonaFilesTest)
#include "tst_damaged_persona_files.moc"
