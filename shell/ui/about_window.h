#pragma once
// Form2, the About window. Where the designer had a web site and an e-mail
// address it says where the program's files are and where this persona lives.
#include <QString>
#include <QWidget>

#include "common/ui/child_window.h"

namespace talven {

class AboutWindow : public ChildWindow {
  Q_OBJECT
 public:
  // `root` is the persona directory.
  explicit AboutWindow(const QString& root, QWidget* parent = nullptr);
};

}  // namespace talven
