// A text copy made after the copy of another version takes the lines both
// have alike from it: it must cut the same lines as a copy made on its own,
// whatever the line ends (CR LF, CR, LF, mixed), control lines and edits.
#include <QTest>
#include <random>

#include "common/text_copy.h"

using namespace talven;

namespace {

class Texts {
 public:
  explicit Texts(quint32 seed) : g_(seed) {}
  int below(int n) { return static_cast<int>(g_() % static_cast<quint32>(n)); }

  // Mostly letters, with line ends of every kind and now and then a control byte.
  QByteArray bytes(int most) {
    static const char kAlphabet[] = "ab|ab |\r\n\r\n\r\n\r\r\n\n";
    QByteArray out;
    for (int n = below(most + 1); n > 0; --n)
      out.append(below(40) == 0 ? '\x01' : kAlphabet[below(static_cast<int>(sizeof kAlphabet) - 1)]);
    return out;
  }

  // One to three pieces taken out, put in or replaced.
  QByteArray edited(QByteArray text) {
    for (int n = 1 + below(3); n > 0; --n) {
      const int at = below(static_cast<int>(text.size()) + 1);
      text.remove(at, below(6));
      text.insert(at, bytes(below(2) ? 0 : 8));
    }
    return text;
  }

 private:
  std::mt19937 g_;
};

QList<QByteArray> lines_of(const TextCopy& t) {
  QList<QByteArray> out;
  for (qsizetype i = 0; i < t.size(); ++i) out.append(t.bytes(i).toByteArray());
  return out;
}

}  // namespace

class TextCopyTest : public QObject {
  Q_OBJECT

 private slots:
  void a_copy_made_after_another_cuts_the_lines_a_copy_of_its_own_cuts() {
    Texts make(20250301);
    int kept_lines = 0;
    for (int c = 0; c < 20000; ++c) {
      const bool drop = c % 2 == 0;
      const QByteArray old = c % 50 == 0 ? QByteArray() : make.bytes(60);
      const QByteArray now = c % 7 == 0 ? old : make.edited(old);
      const TextCopy before(old, drop);
      const TextCopy after(now, drop, before);
      const TextCopy alone(now, drop);
      const QString where =
          QStringLiteral("%1 → %2 drop %3")
              .arg(QString::fromLatin1(old.toPercentEncoding()), QString::fromLatin1(now.toPercentEncoding()))
              .arg(drop);
      QVERIFY2(lines_of(after) == lines_of(alone) && after.binary() == alone.binary(), qPrintable(where));
      for (qsizetype i = 0; i < after.size(); ++i)
        QVERIFY2(after.bytes(i).data() - after.data().data() == alone.bytes(i).data() - alone.data().data(),
                 qPrintable(where));
      QCOMPARE(after.same_content(before), old == now);
      // What it says it took from the copy before is that copy's lines.
      const std::optional<TextCopy::Kept> kept = after.kept_from(before);
      QCOMPARE(kept.has_value(), !before.binary());
      if (!kept) continue;
      QVERIFY(kept->front + kept->back <= std::min(before.size(), after.size()));
      for (qsizetype i = 0; i < kept->front; ++i) QCOMPARE(after.bytes(i), before.bytes(i));
      for (qsizetype i = 1; i <= kept->back; ++i)
        QCOMPARE(after.bytes(after.size() - i), before.bytes(before.size() - i));
      kept_lines += static_cast<int>(kept->front + kept->back);
    }
    QVERIFY(kept_lines > 20000);
  }

  // Only the copy it was made after counts, not another one of the same bytes.
  void lines_are_kept_from_the_copy_before_alone() {
    const QByteArray text("001а||б\r\n002в||г\r\n");
    const TextCopy before(text, true), other(text, true);
    const TextCopy after(text + "003д||е\r\n", true, before);
    QVERIFY(after.kept_from(before).has_value());
    QCOMPARE(after.kept_from(before)->front, qsizetype{2});
    QVERIFY(!after.kept_from(other).has_value());
    QVERIFY(!after.same_content(before) && !after.same_content(other));
    QVERIFY(TextCopy(text, true, before).same_content(before));
  }
};

QTEST_GUILESS_MAIN(TextCopyTest)
#include "tst_text_copy.moc"
