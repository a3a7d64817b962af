// The persona shipped in persona/, read with the program's own readers: every
// file in the format its reader expects, and the derived bases exactly what
// the analysis makes of the training base.
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QTest>
#include <QtEndian>
#include <algorithm>

#include "common/line_file.h"
#include "common/mood.h"
#include "common/paths.h"
#include "common/problems.h"
#include "common/settings_file.h"
#include "emotion/character_file.h"
#include "emotion/history_file.h"
#include "engine/phrase_search.h"
#include "engine/topic_file.h"
#include "support/temp_persona.h"
#include "training/normalize_phrase.h"
#include "training/phrase_record.h"
#include "training/vocabulary_analysis.h"

using namespace talven;
using talven::testing::TempPersona;

namespace {

// Checks the persona directory of the source tree on two levels: raw bytes for encoding, line ends
// and picture structure, and parsed content through the program's readers. Two name lists, one of
// text files and one of pictures, drive the per-file tests and also serve as the inventory that
// the directory is compared with. The tests that hand a Problems object to a reader require it to
// stay empty, since a reader may otherwise carry on with default values. The slots do not depend
// on each other's order, and the analysis runs on a temporary copy, not on the bundle.
const QString kBundle = QStringLiteral(TALVEN_SOURCE_DIR "/persona");

QString bundled(const QString& relative) { return paths::in(kBundle, relative); }

// A file that cannot be opened gives the same empty array as an empty one; the text test rejects
// that, and gif_fault finds no header in it.
QByteArray file_bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One background and two faces per mood, counted from 1: with eight moods, 17 names. Mood 0 has no
// face in the list.
QStringList picture_files() {
  QStringList names{paths::kBackground};
  for (int mood = 1; mood <= kMoodCount; ++mood) names << paths::person_face(mood) << paths::persona_face(mood);
  return names;
}

// Five named files and base0 to base8, 14 in all. A text file added to the persona has to be
// listed here, which also puts it under the encoding test.
QStringList text_files() {
  QStringList names{paths::kSettings, paths::kHistory, paths::kCharacter, paths::kCard, paths::kTopics};
  for (int n = 0; n <= 8; ++n) names << paths::base(n);
  return names;
}

// Walks the blocks of a GIF: header, screen, colour table, extensions and
// images, each with its sub-blocks, up to the trailer. Empty when it is whole.
QString gif_fault(const QByteArray& b, int* width, int* height) {
  // 13 bytes are the 6 of the signature and the 7 of the screen descriptor, so the fixed reads up
  // to offset 10 stay inside the data.
  if (b.size() < 13 || !(b.startsWith("GIF87a") || b.startsWith("GIF89a"))) return QStringLiteral("no GIF header");
  // The cast matters where char is signed: 0xF7 has to count as 247, not as -9, when it is a
  // length or a set of flags.
  const auto u8 = [&](qsizetype at) { return static_cast<quint8>(b.at(at)); };
  const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); };
  *width = u16(6);
  *height = u16(8);
  if (*width == 0 || *height == 0) return QStringLiteral("empty screen");
  qsizetype pos = 13;
  // Bit 7 says that a global colour table follows, and the low three bits n give its 2^(n+1)
  // entries of 3 bytes. For 0xF7, n is 7: 256 entries, 768 bytes, and the first block starts at 13
  // + 768 = 781.
  if (u8(10) & 0x80) pos += 3 * (2 << (u8(10) & 7));
  // A sub-block is a length byte and that many bytes; length 0 ends the chain. The bytes 03 a b c
  // 00 move pos by 4 and then by 1. When the data runs out before the terminator, the last step
  // puts pos beyond the size and the result is false; a terminator that is the very last byte
  // leaves pos equal to the size, which is accepted.
  const auto skip_sub_blocks = [&]() {
    while (pos < b.size() && u8(pos) != 0) pos += 1 + u8(pos);
    ++pos;  // the terminator
    return pos <= b.size();
  };
  int images = 0;
  while (pos < b.size()) {
    const quint8 tag = u8(pos);
    // The walk stops at the trailer, so bytes after it are not looked at.
    if (tag == 0x3B) return images > 0 ? QString() : QStringLiteral("no image");
    if (tag == 0x21) {
      // Skips the tag and the label only. The fixed fields of an extension carry a length byte of
      // their own, so they are passed over as the first sub-block.
      pos += 2;
      if (!skip_sub_blocks()) return QStringLiteral("extension cut short");
    } else if (tag == 0x2C) {
      // The descriptor takes 10 bytes with its tag, and the LZW code size is the eleventh.
      if (pos + 11 > b.size()) return QStringLiteral("image descriptor cut short");
      // Left plus width and top plus height. The 16-bit values are added as int, so a sum above
      // 65535 does not wrap round to a small one.
      if (u16(pos + 1) + u16(pos + 5) > *width || u16(pos + 3) + u16(pos + 7) > *height)
        return QStringLiteral("image outside the screen");
      const quint8 packed = u8(pos + 9);
      pos += 10;
      if (packed & 0x80) pos += 3 * (2 << (packed & 7));
      pos += 1;  // LZW minimum code size
      if (pos > b.size() || !skip_sub_blocks()) return QStringLiteral("image data cut short");
      ++images;
    } else {
      return QStringLiteral("unknown block 0x%1 at %2").arg(tag, 2, 16, QLatin1Char('0')).arg(pos);
    }
  }
  // Reached when the data ends exactly after a whole block.
  return QStringLiteral("no trailer");
}

}  // namespace

// A slot ending in _data supplies the rows for the slot of the same name, and a failure is
// reported with the row's name.
class BundledPersonaTest : public QObject {
  Q_OBJECT

 private slots:
  // A file nobody checks could ship broken, so every file must be one of ours.
  void every_file_is_known() {
    QSet<QString> known;
    for (const QString& name : text_files() + picture_files()) known.insert(name);
    QDirIterator it(kBundle, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString relative = QDir(kBundle).relativeFilePath(it.next());
      QVERIFY2(known.contains(relative), qPrintable(relative + QStringLiteral(" is not checked here")));
    }
    // The opposite direction: the walk above finds files that are not listed, this finds listed
    // files that are not there.
    for (const QString& name : known)
      QVERIFY2(QFile::exists(bundled(name)), qPrintable(name + QStringLiteral(" missing")));
  }

  void text_files_are_cp1251_crlf_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : text_files()) QTest::newRow(qPrintable(name)) << name;
  }
  void text_files_are_cp1251_crlf() {
    QFETCH(QString, name);
    const QByteArray bytes = file_bytes(bundled(name));
    QVERIFY2(!bytes.isEmpty(), "empty or unreadable");
    QVERIFY2(bytes.endsWith("\r\n"), "the last line has no CR LF");
    for (qsizetype i = 0; i < bytes.size(); ++i) {
      // Line ends are checked from both sides: LF needs a CR before it and CR needs an LF after
      // it, so CR CR LF fails at its first CR.
      if (bytes.at(i) == '\n')
        QVERIFY2(i > 0 && bytes.at(i - 1) == '\r', qPrintable(QStringLiteral("bare LF at %1").arg(i)));
      if (bytes.at(i) == '\r')
        QVERIFY2(i + 1 < bytes.size() && bytes.at(i + 1) == '\n', qPrintable(QStringLiteral("bare CR at %1").arg(i)));
    }
    // Russian Windows-1251 text is never valid UTF-8: a file that is has been saved in the wrong encoding.
    bool ascii = true;
    // Plain ASCII reads the same in both encodings, so such a file is exempt from the UTF-8 test.
    for (char c : bytes) ascii = ascii && static_cast<quint8>(c) < 0x80;
    // Calling the decoder only prepares the conversion. Making a QString of the result runs it,
    // and hasError() has nothing to report before that.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    QVERIFY2(ascii || utf8.hasError(), "UTF-8, not Windows-1251");
    QVERIFY2(!bytes.contains('\x98'), "byte 0x98 has no Windows-1251 character");
  }

  // base2 opening remarks, base6 stock answers, base7 farewells, base8
  // keywords: the text, then its mood digit.
  void mood_lines_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("every_mood");  // a line for each mood 1..8, so no draw finds none
    QTest::newRow("base2 opening remarks") << 2 << true;
    QTest::newRow("base6 stock answers") << 6 << true;
    QTest::newRow("base7 farewells") << 7 << true;
    QTest::newRow("base8 keywords") << 8 << false;  // mood 1 is the default and needs no keyword
  }
  void mood_lines() {
    QFETCH(int, base);
    QFETCH(bool, every_mood);
    bool exists = false;
    const QStringList lines = read_lines(bundled(paths::base(base)), &exists);
    QVERIFY(exists);
    QVERIFY(!lines.isEmpty());
    QSet<int> moods;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QString& line = lines[i];
      const QString where = QStringLiteral("line %1: \"%2\"").arg(i + 1).arg(line);
      // One character of text and the digit at least. This has to come first, because back() must
      // not be called on an empty string.
      QVERIFY2(line.size() >= 2, qPrintable(where));
      QVERIFY2(line.back().isDigit() && is_mood(line_mood(line)),
               qPrintable(where + QStringLiteral(" has no mood 1..8")));
      // A line such as " 5" has two characters and a mood, but only a blank to say.
      QVERIFY2(!line.chopped(1).trimmed().isEmpty(), qPrintable(where + QStringLiteral(" has no text")));
      moods.insert(line_mood(line));
    }
    if (every_mood)
      for (int mood = 1; mood <= kMoodCount; ++mood) QVERIFY2(moods.contains(mood), qPrintable(QString::number(mood)));
  }

  // base4 prefixes and base5 suffixes go around an answer with one blank.
  void decoration_lines_data() {
    QTest::addColumn<int>("base");
    QTest::newRow("base4 prefixes") << 4;
    QTest::newRow("base5 suffixes") << 5;
  }
  void decoration_lines() {
    QFETCH(int, base);
    bool exists = false;
    const QStringList lines = read_lines(bundled(paths::base(base)), &exists);
    QVERIFY(exists);
    QVERIFY(!lines.isEmpty());
    // A blank at either end would double the one put between decoration and answer, and an empty
    // decoration would leave that blank standing alone.
    for (const QString& line : lines) QVERIFY2(!line.isEmpty() && line.trimmed() == line, qPrintable(line));
  }

  void training_base_records() {
    bool exists = false;
    const QStringList lines = read_lines(bundled(paths::base(0)), &exists);
    QVERIFY(exists);
    QVERIFY(!lines.isEmpty());
    QSet<QString> keys;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QString where = QStringLiteral("base0 line %1: %2").arg(i + 1).arg(lines[i].left(60));
      const auto record = split_record(lines[i]);
      QVERIFY2(record.has_value(), qPrintable(where));
      // mid() returns a shorter string at the end of a line, so a line cut off after its key fails
      // the comparison without reading past the end.
      QVERIFY2(lines[i].mid(record->phrase_key.size(), 2) == QStringLiteral("||"), qPrintable(where));
      QVERIFY2(record->order_flag() == u'0' || record->order_flag() == u'1', qPrintable(where));
      QVERIFY2(record->self_use_flag() == u'0' || record->self_use_flag() == u'1', qPrintable(where));
      QVERIFY2(is_mood(record->phrase_mood()), qPrintable(where));
      QVERIFY2(!keys.contains(record->phrase_key), qPrintable(where + QStringLiteral(" repeats a key")));
      keys.insert(record->phrase_key);

      const QString phrase = record->phrase();
      // With order flag 0 the stored phrase must already be what NormalizePhrase makes of it:
      // normalising it again changes nothing. Phrases with flag 1 may keep capitals and their own
      // form.
      if (record->order_flag() == u'0')
        QVERIFY2(NormalizePhrase(phrase) == phrase && phrase.toLower() == phrase,
                 qPrintable(where + QStringLiteral(" is not in free-order form")));
      // A phrase without a word is all empty tokens, which the word-set
      // passes count as common with any entry that has a comma in it.
      const QStringList tokens = tokenise(lower_text(phrase));
      // The last token is left out, so the word has to stand before it. This relies on tokenise
      // returning at least one token.
      const bool has_word =
          std::any_of(tokens.begin(), tokens.end() - 1, [](const QString& t) { return !t.isEmpty(); });
      QVERIFY2(has_word, qPrintable(where + QStringLiteral(" has no word")));

      const QStringList items = record->items();
      QVERIFY2(!items.isEmpty() && items.size() <= 100, qPrintable(where));
      for (const QString& item : items) {
        QVERIFY2(item.size() >= 2, qPrintable(where));
        const int mood = reply_mood(item);
        // Mood 0 is allowed here, unlike in mood_lines, because a taught reply may end the
        // conversation.
        QVERIFY2(item.back().isDigit() && mood >= 0 && mood <= kMoodCount,
                 qPrintable(where + QStringLiteral(": reply \"%1\"").arg(item)));
      }
    }
  }

  // The conversation reads base1 and base3, never base0: if they drift apart
  // the persona answers with what it was taught before.
  void derived_bases_are_the_analysis_of_base0() {
    TempPersona copy;
    copy.copy_bundled();
    // Both derived files are removed from the copy first, so what is compared below can only have
    // been written by this run.
    copy.remove(paths::base(1));
    copy.remove(paths::base(3));
    Problems problems;
    const AnalysisResult result = AnalyseVocabulary(copy.root(), {}, &problems);
    QVERIFY(result.ok);
    QVERIFY2(problems.all().isEmpty(), qPrintable(problems.take_new().join(u'\n')));
    // The comparison is by bytes, so encoding, line ends and the order of lines count too. After
    // an edit of base0, both derived files have to be generated again.
    QVERIFY2(copy.bytes(paths::base(1)) == file_bytes(bundled(paths::base(1))),
             "persona/Person/base1.tv3 is not what talven-analyse makes of base0");
    QVERIFY2(copy.bytes(paths::base(3)) == file_bytes(bundled(paths::base(3))),
             "persona/Person/base3.tv3 is not what talven-analyse makes of base0");
  }

  void character_file() {
    QCOMPARE(read_lines(bundled(paths::kCharacter)).size(), 16);
    // The loader can replace single items by defaults, so a plausible result proves little; the
    // empty problem list is what shows that the file itself was read.
    Problems problems;
    const CharacterFile c = load_character_file(kBundle, &problems);
    QVERIFY2(problems.all().isEmpty(), qPrintable(problems.take_new().join(u'\n')));
    qint64 sum = 0;
    for (int k = 1; k <= kSlotCount; ++k) sum += c.character[k];
    QVERIFY(sum > 0);
    for (qint32 percent :
         {c.face_only_chance, c.match_threshold, c.talk_chance, c.human_mood_weight, c.prefix_chance, c.suffix_chance})
      QVERIFY2(percent >= 0 && percent <= 100, qPrintable(QString::number(percent)));
    // dd.mm.yy, or the day numbers are wrong without a word.
    QVERIFY2(QDate::fromString(c.birth_date, QStringLiteral("dd.MM.yy")).isValid(), qPrintable(c.birth_date));
    // A missing or short file falls back on these same values, item by item.
    const CharacterFile d = default_character();
    // The bundled file and default_character() hold the same values twice, so a change to one has
    // to be made in the other.
    QCOMPARE(c.character, d.character);
    QCOMPARE((QList<qint32>{c.face_only_chance, c.match_threshold, c.talk_chance, c.human_mood_weight, c.prefix_chance,
                            c.suffix_chance}),
             (QList<qint32>{d.face_only_chance, d.match_threshold, d.talk_chance, d.human_mood_weight, d.prefix_chance,
                            d.suffix_chance}));
    QCOMPARE(c.birth_date, d.birth_date);
  }

  void history_file() {
    const QStringList lines = read_lines(bundled(paths::kHistory));
    QCOMPARE(lines.size(), 16);
    LineReader reader = LineReader::open(bundled(paths::kHistory));
    // Reading the items one by one lets a failure name the item that is not a number; read_history
    // then takes the file as a whole.
    for (int i = 1; i <= 16; ++i) {
      bool ok = false;
      reader.read_number_item(&ok);
      QVERIFY2(ok, qPrintable(QStringLiteral("item %1").arg(i)));
    }
    Problems problems;
    const History history = read_history(kBundle, &problems);
    QVERIFY2(problems.all().isEmpty(), qPrintable(problems.take_new().join(u'\n')));
    QVERIFY(history.sum() > 0);
  }

  // Every topic line reads as a topic, and the program's own reader says nothing of the file.
  void topics() {
    bool exists = false;
    const QStringList lines = read_lines(bundled(paths::kTopics), &exists);
    QVERIFY(exists);
    Problems problems;
    const std::vector<TopicLine> topics = TopicBase::read(kBundle, &problems).topics();
    QVERIFY2(!problems.has_new(), qPrintable(problems.take_new().join(u'\n')));
    // A line the reader dropped would show here as a lower count, even if it reported no problem.
    QCOMPARE(static_cast<qsizetype>(topics.size()), lines.size());
    // A floor, not an exact count: topics may be added without touching the test.
    QVERIFY(topics.size() >= 300);
  }

  void card_and_settings() {
    const QStringList card = read_lines(bundled(paths::kCard));
    QCOMPARE(card.size(), 3);
    for (const QString& line : card) QVERIFY(!line.trimmed().isEmpty());

    Problems problems;
    const Settings settings = read_settings(kBundle, &problems);
    QVERIFY2(problems.all().isEmpty(), qPrintable(problems.take_new().join(u'\n')));
    // With 0 the persona shows its face as a picture; in text-only mode the face is put into
    // words.
    QCOMPARE(settings.text_only, 0);
  }

  void pictures_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : picture_files()) QTest::newRow(qPrintable(name)) << name;
  }
  void pictures() {
    QFETCH(QString, name);
    int width = 0;
    int height = 0;
    const QString fault = gif_fault(file_bytes(bundled(name)), &width, &height);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The faces share their boxes in the window, so they share one size.
    if (name != paths::kBackground) {
      // The first persona face is the measure for the person's faces as well as the persona's. It
      // is parsed again in each face row, so if that one file is broken, every face row fails.
      int face_width = 0;
      int face_height = 0;
      QVERIFY(gif_fault(file_bytes(bundled(paths::persona_face(1))), &face_width, &face_height).isEmpty());
      QCOMPARE(width, face_width);
      QCOMPARE(height, face_height);
    }
  }
};

// No GUI application is needed, since the pictures are examined as bytes and not loaded as images.
QTEST_GUILESS_MAIN(BundledPersonaTest)
#include "tst_bundled_persona.moc"
