#pragma once
// Where the programs find their persona: the working directory when it holds
// a Person folder, otherwise the person's own data directory.
#include <QString>

#include "common/problems.h"

namespace talven {

// Makes the chosen persona directory the working directory and returns it.
QString enter_persona_directory(Problems* problems);

}  // namespace talven
