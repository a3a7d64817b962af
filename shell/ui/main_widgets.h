#pragma once
// The controls of form1 that behave unlike their Qt kind: the entry box, the
// transcript boxes and the window's backdrop.
#include <QFontMetrics>
#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace talven {

// Text1: reports every typed key's character code before the box takes it;
// the menu's Ctrl shortcuts win over the box's own.
class EntryBox : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
 signals:
  void typed(int code);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// Text2..Text9: read-only; a click (or Enter, Space) teaches the line. A line
// too long for the box ends in "…" and is shown whole as the tool tip; the
// accessible name carries it whole after the box's own name.
class TranscriptBox : public QLineEdit {
  Q_OBJECT
 public:
  TranscriptBox(const QString& name, QWidget* parent);

  void show_line(const QString& line);
  // The line as given, whatever of it fits.
  const QString& line() const { return line_; }

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fit();
  int text_width() const;

  QString name_;
  QString line_;
};

// The client area: light blue under the background picture.
class Backdrop : public QWidget {
  Q_OBJECT
 public:
  explicit Backdrop(const QColor& colour, QWidget* parent = nullptr);
  void set_picture(const QPixmap& picture);
  const QPixmap& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

// `text` cut to `width` pixels of `metrics`, ending in "…", at the last word
// boundary when that keeps most of what fits; the whole text when it fits.
QString elide_at_word(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace talven
