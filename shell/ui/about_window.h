#pragma once
// Form2, the About window. Where the designer had a web site and an e-mail
// address it says where the persona installed with the program is and where
// the persona in use lives, as they were found at this start.
#include <QString>
#include <QWidget>

#include "common/ui/child_window.h"

namespace talven {

class AboutWindow : public ChildWindow {
  Q_OBJECT
 public:
  // `root` is the persona directory in use, `bundle` the persona installed
  // with the program (empty when none was found).
  AboutWindow(const QString& root, const QString& bundle, QWidget* parent = nullptr);
};

}  // namespace talven
