#include "engine/tolerant_tables.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace talven {
namespace {

// Discourse words and particles only: a word that answers, asks or negates
// ("да", "ладно", "просто", "скажи") is no filler, even when it often opens a line.
constexpr const char16_t* kFillers[] = {
    u"а",        u"блин",  u"ведь",       u"вобщем", u"вообщем", u"вообще",     u"вообще-то", u"вот",      u"даже",
    u"дескать",  u"же",    u"ж",          u"короче", u"короч",   u"кстати",     u"ли",        u"мол",      u"ну",
    u"ну-ка",    u"ну-с",  u"плиз",       u"пжл",    u"пжлст",   u"пожалуйста", u"пожалста",  u"послушай", u"слушай",
    u"слушайте", u"слышь", u"собственно", u"так",    u"типа",    u"типо",       u"то",        u"уж",       u"эй",
    u"э",        u"ээ",    u"эм",         u"хм",     u"мм",      u"м",
};

constexpr const char16_t* kNegations[] = {u"не", u"ни", u"нет"};

bool in(std::span<const char16_t* const> words, QStringView word) {
  return std::any_of(words.begin(), words.end(), [&](const char16_t* w) { return word == QStringView(w); });
}

// QWERTY to ЙЦУКЕН, by the physical key.
constexpr char kLatinKeys[] = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
constexpr char16_t kRussianKeys[] = u"йцукенгшщзхъфывапролджэячсмитьбюё";
static_assert(sizeof(kLatinKeys) - 1 == std::size(kRussianKeys) - 1);

// Longer units first is not needed (every unit that fits is tried), but it
// keeps the table readable: the digraphs, then the letters.
constexpr TranslitUnit kTranslit[] = {
    {"shch", {u"щ"}},     {"sch", {u"щ", u"ш"}},
    {"sh", {u"ш", u"щ"}}, {"zh", {u"ж"}},
    {"ch", {u"ч"}},       {"kh", {u"х"}},
    {"ts", {u"ц"}},       {"tz", {u"ц"}},
    {"ya", {u"я"}},       {"ja", {u"я"}},
    {"yu", {u"ю"}},       {"ju", {u"ю"}},
    {"yo", {u"е"}},       {"jo", {u"е"}},
    {"ye", {u"е"}},       {"a", {u"а"}},
    {"b", {u"б"}},        {"c", {u"ц", u"с", u"к"}},
    {"d", {u"д"}},        {"e", {u"е", u"э"}},
    {"f", {u"ф"}},        {"g", {u"г"}},
    {"h", {u"х"}},        {"i", {u"и", u"й", u"ы"}},
    {"j", {u"й", u"ж"}},  {"k", {u"к"}},
    {"l", {u"л"}},        {"m", {u"м"}},
    {"n", {u"н"}},        {"o", {u"о"}},
    {"p", {u"п"}},        {"q", {u"к"}},
    {"r", {u"р"}},        {"s", {u"с"}},
    {"t", {u"т"}},        {"u", {u"у"}},
    {"v", {u"в"}},        {"w", {u"в", u"ш", u"щ"}},
    {"x", {u"х", u"кс"}}, {"y", {u"ы", u"й"}},
    {"z", {u"з"}},        {"'", {u"ь", u"ъ"}},
};

}  // namespace

bool is_filler_word(QStringView word) { return in(kFillers, word); }
std::span<const char16_t* const> filler_words() { return kFillers; }
bool is_negation(QStringView word) { return in(kNegations, word); }

QChar layout_letter(QChar latin) {
  if (latin.unicode() >= 128) return {};
  const char* at = std::strchr(kLatinKeys, static_cast<char>(latin.unicode()));
  if (!at || latin.unicode() == 0) return {};
  return QChar(kRussianKeys[at - kLatinKeys]);
}

bool is_layout_key(QChar c) { return !layout_letter(c).isNull(); }

std::span<const TranslitUnit> translit_units() { return kTranslit; }

bool takes_soft_sign(QChar c) {
  static const QStringView kConsonants(u"бвгдзклмнпрстфхцчшщж");
  return kConsonants.contains(c);
}

}  // namespace talven
