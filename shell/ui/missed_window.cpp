/*
 * Shows the lines without a taught reply and lets the user teach, forget or undo from there. list_
 * holds the data; the tree is rebuilt whole by draw() in the order of list_.lines(), so a row
 * number in the tree is also the index passed to list_. The first show loads the list, then a
 * worker thread compares a copy of it with the taught base. The worker leaves its finding in
 * answered_ without a lock: the window's thread reads it only after waiting for the worker, and
 * then drops the lines found.
 */
#include "shell/ui/missed_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>

#include "common/ui/look.h"
#include "engine/taught_check.h"

namespace talven {

using namespace look;

namespace {

const QColor kWindowColour(192, 192, 255);

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& place) {
  auto* b = new QPushButton(caption, parent);
  name_control(b, name, caption);
  b->setGeometry(place);
  b->setAutoDefault(false);
  return b;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
  auto* l = new QLabel(text, parent);
  name_control(l, name, text);
  l->setGeometry(place);
  l->setWordWrap(true);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

}  // namespace

MissedWindow::MissedWindow(const QString& root, LessonUndo& lessons, Problems* problems, QWidget* parent)
    : ChildWindow(parent), root_(root), list_(root, lessons, problems) {
  build();
}

// The worker writes to answered_ through this, so the window must outlive it, and deleting a
// running QThread ends the program. requestInterruption() only sets a flag that answered_lines()
// can ask for through its callback; wait() then blocks until the worker has returned.
MissedWindow::~MissedWindow() {
  if (!check_) return;
  check_->requestInterruption();
  check_->wait();
  delete check_;
}

// Places are left, top, width, height. The bottom row keeps gaps of 120: teach_ ends at 120 + 1680
// = 1800 and forget_ starts at 1920. close_ ends at 6360 + 1320 = 7680, level with the list's 120
// + 7560.
void MissedWindow::build() {
  name_control(this, QStringLiteral("FormMissed"), QStringLiteral("Чему научить TALVEN?"));
  setWindowTitle(QStringLiteral("Чему научить TALVEN?"));
  setFixedSize(px(7800), px(5820));
  fill(this, kWindowColour);
  setFont(typeface(Face::Sans, 8.25));

  QLabel* title =
      label(this, QStringLiteral("Title"), QStringLiteral("Чему научить TALVEN?"), twips_rect(120, 90, 7560, 330));
  title->setFont(typeface(Face::Sans, 9.75, true));
  label(this, QStringLiteral("Hint"),
        QStringLiteral("На эти фразы TALVEN не нашёл выученного ответа. Выбери фразу и нажми «Научить»: откроется "
                       "окно обучения, и как только ты его закроешь, TALVEN будет на неё отвечать."),
        twips_rect(120, 450, 7560, 495));

  lines_ = new QTreeWidget(this);
  name_control(lines_, QStringLiteral("List1"), QStringLiteral("Фразы без выученного ответа"));
  lines_->setGeometry(twips_rect(120, 1020, 7560, 3480));
  lines_->setColumnCount(3);
  lines_->setHeaderLabels({QStringLiteral("Раз"), QStringLiteral("Последний раз"), QStringLiteral("Фраза")});
  lines_->setRootIsDecorated(false);
  lines_->setUniformRowHeights(true);
  lines_->setAllColumnsShowFocus(true);
  lines_->setSelectionMode(QAbstractItemView::SingleSelection);
  lines_->header()->setStretchLastSection(true);
  lines_->setColumnWidth(0, px(540));
  lines_->setColumnWidth(1, px(1800));
  set_colour(lines_, QPalette::Base, Qt::white);
  set_colour(lines_, QPalette::Text, Qt::black);
  set_colour(lines_, QPalette::Highlight, QColor(0, 0, 128));
  set_colour(lines_, QPalette::HighlightedText, Qt::white);
  connect(lines_, &QTreeWidget::itemDoubleClicked, this, &MissedWindow::Teach);

  status_ = label(this, QStringLiteral("Status"), QString(), twips_rect(120, 4560, 7560, 555));

  teach_ = button(this, QStringLiteral("Teach"), QStringLiteral("Научить"), twips_rect(120, 5220, 1680, 450));
  forget_ = button(this, QStringLiteral("Forget"), QStringLiteral("Забыть"), twips_rect(1920, 5220, 1440, 450));
  undo_ = button(this, QStringLiteral("Undo"), QStringLiteral("Отменить последний урок"),
                 twips_rect(3480, 5220, 2760, 450));
  close_ = button(this, QStringLiteral("Close"), QStringLiteral("Закрыть"), twips_rect(6360, 5220, 1320, 450));
  teach_->setToolTip(QStringLiteral("Открыть окно обучения с этой фразой"));
  forget_->setToolTip(QStringLiteral("Убрать фразу из списка, ничему не уча"));
  undo_->setToolTip(
      QStringLiteral("Вернуть обучающую базу к тому, какой она была до последнего изменения в окне "
                     "обучения"));
  connect(teach_, &QPushButton::clicked, this, &MissedWindow::Teach);
  connect(forget_, &QPushButton::clicked, this, &MissedWindow::Forget);
  connect(undo_, &QPushButton::clicked, this, &MissedWindow::UndoLesson);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);

  setTabOrder(lines_, teach_);
  setTabOrder(teach_, forget_);
  setTabOrder(forget_, undo_);
  setTabOrder(undo_, close_);
  use_classic_style(this);
}

void MissedWindow::showEvent(QShowEvent* event) {
  ChildWindow::showEvent(event);
  // A show event also comes when a hidden window is shown again; a second pass could overwrite
  // check_ while the first worker is still running.
  if (shown_) return;
  shown_ = true;
  list_.Reload();
  draw();
  lines_->setFocus();
  start_check();
}

// The files are read here, under their locks; the check shares nothing with
// this thread but what was read, the lines and the texts it gives back.
void MissedWindow::start_check() {
  // A copy of its own: Forget() may change list_ while the worker goes through these.
  const QList<MissedLine> lines = list_.lines();
  // An empty list starts no worker, so checked() is not emitted and the text draw() chose for an
  // empty list stays.
  if (lines.isEmpty()) return;
  draw(QStringLiteral("Смотрю, на какие из этих фраз TALVEN уже умеет отвечать…"));
  const TaughtCheck::Basis basis = TaughtCheck::read(root_, nullptr);
  check_ = QThread::create([this, basis, lines] {
    // This runs inside the worker, so currentThread() is the worker itself; that avoids reading
    // check_, which belongs to the window's thread.
    QThread* self = QThread::currentThread();
    answered_ = answered_lines(basis, lines, [self] { return self->isInterruptionRequested(); });
  });
  // Connected before start(), or a quick worker could finish unheard. The signal is raised in the
  // worker while the window lives in another thread, so check_done() is queued to run in the
  // window's.
  connect(check_, &QThread::finished, this, &MissedWindow::check_done);
  check_->start();
}

void MissedWindow::check_done() {
  // finished() is emitted shortly before the thread has really ended, so wait() closes that gap
  // before the delete. check_ is null by the time checked() goes out, so a listener sees
  // checking() as false.
  check_->wait();
  delete check_;
  check_ = nullptr;
  list_.LeaveAnswered(answered_);
  const qsizetype n = answered_.size();
  draw(n == 0 ? QString()
              : QStringLiteral("Уже выучено и ушло из списка: %1.").arg(QLocale(QLocale::Russian).toString(n)));
  emit checked();
}

int MissedWindow::chosen_row() const {
  QTreeWidgetItem* item = lines_->currentItem();
  return item ? lines_->indexOfTopLevelItem(item) : -1;
}

void MissedWindow::Teach() {
  const std::optional<Handover> lesson = list_.Lesson(chosen_row());
  if (lesson) emit teach(lesson->code, lesson->text);
}

void MissedWindow::Forget() {
  const int row = chosen_row();
  if (row < 0) return;
  draw(list_.Forget(row));
  // With 5 rows and row 4 forgotten, 4 are left and min(4, 3) picks row 3; from the middle, the
  // next line moves up under the selection.
  const int rows = lines_->topLevelItemCount();
  if (rows > 0) lines_->setCurrentItem(lines_->topLevelItem(std::min(row, rows - 1)));
}

void MissedWindow::UndoLesson() {
  if (!list_.can_undo()) {
    draw(QStringLiteral("Отменять нечего: с начала этого разговора TALVEN ничему не учился."));
    return;
  }
  QMessageBox question(QMessageBox::Question, QStringLiteral("Отменить последний урок?"),
                       QStringLiteral("Отменить последний урок? Обучающая база станет такой, какой была до последнего "
                                      "изменения в окне обучения, и TALVEN забудет этот урок."),
                       QMessageBox::Yes | QMessageBox::No, this);
  name_control(&question, QStringLiteral("UndoQuestion"), QStringLiteral("Отменить последний урок?"));
  question.button(QMessageBox::Yes)->setText(QStringLiteral("Отменить урок"));
  question.button(QMessageBox::No)->setText(QStringLiteral("Оставить как есть"));
  // Enter on the open question means No, and closing it changes nothing either, since anything but
  // Yes leaves the base alone.
  question.setDefaultButton(QMessageBox::No);
  if (question.exec() != QMessageBox::Yes) return;
  draw(list_.UndoLastLesson());
}

void MissedWindow::draw(const QString& status) {
  // Read before clear(), which also drops the current item.
  const int row = chosen_row();
  lines_->clear();
  const QLocale russian(QLocale::Russian);
  for (const MissedLine& m : list_.lines()) {
    auto* item = new QTreeWidgetItem(
        lines_, {russian.toString(m.count), m.last.toString(QStringLiteral("dd.MM.yyyy hh:mm")), m.text});
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  }
  const int rows = lines_->topLevelItemCount();
  // Keeps the selection near its place: old row 4 with 3 rows left becomes 2, and -1 for no
  // selection becomes 0. The rows > 0 test also matters to clamp(), whose upper bound must not be
  // below the lower.
  if (rows > 0) lines_->setCurrentItem(lines_->topLevelItem(std::clamp(row, 0, rows - 1)));
  QString shown = status;
  if (shown.isEmpty() && rows == 0)
    shown = QStringLiteral("Список пуст: на всё, что было сказано, TALVEN нашёл выученный ответ.");
  status_->setText(shown);
  status_->setAccessibleName(shown.isEmpty() ? QStringLiteral("Строка состояния") : shown);
  teach_->setEnabled(rows > 0);
  forget_->setEnabled(rows > 0);
  undo_->setEnabled(list_.can_undo());
}

void MissedWindow::keyPressEvent(QKeyEvent* event) {
  // The tree leaves Enter unaccepted, so it arrives here; with the focus elsewhere it goes on to
  // ChildWindow.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && lines_->hasFocus()) {
    Teach();
    return;
  }
  ChildWindow::keyPressEvent(event);
}

// A window with a list and buttons is closed by its button, not by any click.
void MissedWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace talven
