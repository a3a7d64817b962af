#pragma once
// Where the programs find their persona: the working directory when it holds
// a Person folder, otherwise the person's own data directory, which is filled
// from the bundled persona the first time.
#include <QString>
#include <QStringList>

#include "common/problems.h"

namespace talven {

// Makes the chosen persona directory the working directory and returns it.
QString enter_persona_directory(Problems* problems);

// The same, taking the bundled persona from the first of `bundles` that holds
// a Person folder.
QString enter_persona_directory(Problems* problems, const QStringList& bundles);

// The installed bundle beside the executable, then the one of the source tree.
QStringList bundled_persona_places();

// The first of `places` that holds a persona; empty when none does.
QString bundled_persona(const QStringList& places = bundled_persona_places());

// <the person's data directory>/talven3, shared by both programs; empty when
// the system names no data directory.
QString own_persona_directory();

}  // namespace talven
