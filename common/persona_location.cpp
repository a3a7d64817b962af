#include "common/persona_location.h"

#include <QDir>

namespace talven {

QString enter_persona_directory(Problems*) { return QDir::currentPath(); }

}  // namespace talven
