#pragma once
// The box that tells the person about files, in both programs. It shows
// without blocking the window under it, but takes the focus, so that Enter or
// Escape closes it rather than doing something in the window; long paths wrap
// at their separators; and it stands beside its window, or at least off the
// control the person was working in, never over it.
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QStringList>

namespace talven {

// Lets a line break after every "/" of an absolute path ("/home/…", "~/…"),
// where a long path would otherwise be cut in the middle of a word.
QString breakable_paths(const QString& text);

// Where a box of `size` stands clear of `avoid` inside `area`: below it, above,
// to the right or to the left, the first that fits; an empty rect when none does.
QRect place_clear_of(const QSize& size, const QRect& avoid, const QRect& area);

class NoticeBox : public QMessageBox {
  Q_OBJECT
 public:
  NoticeBox(const QString& title, const QString& designer_name, const QString& accessible_name, QWidget* owner);

  // Adds the messages under those the box shows while it is open, shows it
  // clear of its window and gives it the focus.
  void add(const QStringList& messages);
  // Brings the open box to the front with the focus on its button.
  void take_focus();

  // The messages shown, without the break marks.
  const QString& messages() const { return messages_; }

 private:
  void place();

  QString messages_;
};

}  // namespace talven
