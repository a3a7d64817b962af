#pragma once
// Every file the two programs read, damaged in every way a person's copying
// and editing can damage it: talven3 still starts, opens the dialogue, takes
// twenty turns and twenty idle remarks, shows its card and chart and saves its
// settings; school still teaches and analyses; the damage is named where it
// can be seen; and every file the programs write stays whole. The files are
// shared among a few test programs, so the matrix runs in parallel.
#include <QString>
#include <QStringList>
#include <QTest>

#include "common/paths.h"

namespace talven::testing {
namespace damage {

enum class Damage { Missing, Empty, Truncated, Garbage, HugeLine, Utf8, LfOnly };

// All sixteen face pictures at once.
extern const QString kFaces;

}  // namespace damage

// TMPDIR in memory where there is one.
void prefer_memory_tmpdir();

// One row for each of the files and each kind of damage.
void add_damage_rows(const QStringList& files);

// `file` may also be the Person directory, missing with everything in it.
void check_damage(const QString& file, damage::Damage kind);

// The row's file and damage.
void check_damaged_file();

}  // namespace talven::testing
