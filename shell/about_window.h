#pragma once
// Form2, the About window. Where the designer had a web site and an e-mail
// address it says where the program's files are and where this persona lives.
#include <QString>
#include <QWidget>

namespace talven {

class AboutWindow : public QWidget {
  Q_OBJECT
 public:
  // `root` is the persona directory.
  explicit AboutWindow(const QString& root, QWidget* parent = nullptr);

 signals:
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace talven
