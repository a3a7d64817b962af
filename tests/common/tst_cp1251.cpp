// The table decoder against the characters the encoder gives each byte: all
// 256 bytes, and buffers of random bytes, which also come back unchanged.
#include <QTest>
#include <random>

#include "common/cp1251.h"

using namespace talven;

namespace {

// The one character the encoder writes as each byte, found by asking it of every character.
std::array<char16_t, 256> encoder_inverse() {
  std::array<char16_t, 256> inverse{};
  std::array<int, 256> found{};
  for (int u = 0; u < 0x10000; ++u) {
    const int code = cp1251_code(QChar(char16_t(u)));
    if (code < 0) continue;
    inverse[code] = char16_t(u);
    ++found[code];
  }
  for (int b = 0; b < 256; ++b) QTest::qVerify(found[b] == 1, "one character a byte", "", __FILE__, __LINE__);
  return inverse;
}

}  // namespace

class Cp1251Test : public QObject {
  Q_OBJECT

 private slots:
  void every_byte_decodes_to_its_character() {
    const std::array<char16_t, 256> inverse = encoder_inverse();
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    const QString text = decode_cp1251(all);
    QCOMPARE(text.size(), 256);
    for (int b = 0; b < 256; ++b) {
      QCOMPARE(text.at(b).unicode(), inverse[b]);
      QCOMPARE(cp1251_char(static_cast<unsigned char>(b)), inverse[b]);
    }
    // A few by name: Ё, ё, А, я, the euro sign, and the unassigned byte as itself.
    QCOMPARE(text.at(0xA8), QChar(u'Ё'));
    QCOMPARE(text.at(0xB8), QChar(u'ё'));
    QCOMPARE(text.at(0xC0), QChar(u'А'));
    QCOMPARE(text.at(0xFF), QChar(u'я'));
    QCOMPARE(text.at(0x88), QChar(u'€'));
    QCOMPARE(text.at(0x98).unicode(), char16_t(0x98));
  }

  void random_buffers_decode_byte_by_byte_and_back() {
    std::mt19937 gen(7);
    for (int round = 0; round < 200; ++round) {
      QByteArray bytes(static_cast<qsizetype>(gen() % 5000), Qt::Uninitialized);
      for (char& c : bytes) c = static_cast<char>(gen() % 256);
      const QString text = decode_cp1251(bytes);
      QCOMPARE(text.size(), bytes.size());
      for (qsizetype i = 0; i < bytes.size(); ++i)
        QCOMPARE(text.at(i).unicode(), cp1251_char(static_cast<unsigned char>(bytes[i])));
      bool lossy = true;
      QCOMPARE(encode_cp1251(text, &lossy), bytes);
      QVERIFY(!lossy);
    }
  }
};

QTEST_GUILESS_MAIN(Cp1251Test)
#include "tst_cp1251.moc"
