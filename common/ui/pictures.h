#pragma once
// The pictures compiled into the programs, under ":/pictures/".
#include <QIcon>
#include <QString>

namespace talven::look {

// Makes the compiled-in pictures reachable. They live in a static library
// that nothing else would pull in; each window that shows one calls this, so
// that it works without the program's main() too.
void register_pictures();

// The path of a compiled-in picture, or an empty text when it is not there.
QString picture_path(const QString& name);
// A compiled-in picture, or a null icon when it is not there.
QIcon picture(const QString& name);
// A program's icon, "icon_talven3" or "icon_school", in every size drawn for it.
QIcon program_icon(const QString& stem);

}  // namespace talven::look
