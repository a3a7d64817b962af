#include "engine/tolerant_tables.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace talven {
namespace {

// Discourse words and particles only: a word that asks, negates or carries a
// meaning of its own ("ладно", "скажи", "нет", "кажется") is no filler, even
// when it often opens a line. "да" is one ("да ну", "да нет"), and a line of
// fillers alone ("да", "ну да") keeps them all.
constexpr const char16_t* kFillers[] = {
    u"а",
    u"блин",
    u"ведь",
    u"вобщем",
    u"вообщем",
    u"вообще",
    u"вообще-то",
    u"вот",
    u"даже",
    u"дескать",
    u"же",
    u"ж",
    u"короче",
    u"короч",
    u"кстати",
    u"ли",
    u"мол",
    u"ну",
    u"ну-ка",
    u"ну-с",
    u"плиз",
    u"пжл",
    u"пжлст",
    u"пожалуйста",
    u"пожалста",
    u"послушай",
    u"слушай",
    u"слушайте",
    u"слышь",
    u"собственно",
    u"так",
    u"типа",
    u"типо",
    u"то",
    u"уж",
    u"эй",
    u"э",
    u"ээ",
    u"эм",
    u"хм",
    u"мм",
    u"м",
    u"да",
    u"просто",
    u"вроде",
    u"наверное",
    u"наверно",
    // Words of time and degree: they colour a line but leave what it is about.
    u"очень",
    u"сегодня",
    u"опять",
    u"снова",
    u"уже",
    u"еще",
    u"тоже",
    u"вчера",
    u"совсем",
    u"прям",
    u"прямо",
    u"реально",
    u"жутко",
    u"ужасно",
    u"сильно",
    u"немного",
    u"немножко",
    u"чуть",
    u"слегка",
    u"я",
};

// Question words: with "-то" they make other words ("кто-то", "как-то").
constexpr const char16_t* kQuestionWords[] = {
    u"кто",  u"что",  u"как",  u"где",  u"куда",  u"откуда", u"когда", u"почему", u"зачем",
    u"чей",  u"чья",  u"чье",  u"чьи",  u"какой", u"какая",  u"какое", u"какие",  u"сколько",
    u"кого", u"чего", u"кому", u"чему", u"кем",   u"чем",    u"каким", u"какую",  u"каком",
};

constexpr const char16_t* kParticleEndings[] = {u"-то", u"-ка", u"-таки", u"-с"};

constexpr const char16_t* kNegations[] = {u"не", u"ни", u"нет"};

// Prepositions and conjunctions: they join words and say little alone.
constexpr const char16_t* kJoining[] = {
    u"и",   u"или", u"но", u"в",  u"во", u"на", u"с",   u"со",  u"к",   u"ко",  u"у",   u"о",   u"об",
    u"обо", u"от",  u"до", u"по", u"за", u"из", u"для", u"без", u"при", u"про", u"над", u"под", u"через",
};

// Personal and possessive pronouns: they point at the speakers, the rest says what about.
constexpr const char16_t* kPronouns[] = {
    u"я",     u"ты",     u"он",     u"она",    u"оно",    u"мы",     u"вы",    u"они",    u"меня",   u"тебя",
    u"его",   u"ее",     u"нее",    u"него",   u"нас",    u"вас",    u"их",    u"них",    u"мне",    u"тебе",
    u"ему",   u"ей",     u"ней",    u"нему",   u"нам",    u"вам",    u"им",    u"ним",    u"мной",   u"тобой",
    u"ими",   u"нами",   u"вами",   u"себя",   u"себе",   u"собой",  u"мой",   u"моя",    u"мое",    u"мои",
    u"моего", u"моей",   u"моему",  u"моим",   u"моих",   u"мою",    u"моими", u"твой",   u"твоя",   u"твое",
    u"твои",  u"твоего", u"твоей",  u"твоему", u"твоим",  u"твоих",  u"твою",  u"твоими", u"свой",   u"своя",
    u"свое",  u"свои",   u"своего", u"своей",  u"своему", u"своим",  u"своих", u"свою",   u"своими", u"наш",
    u"наша",  u"наше",   u"наши",   u"нашего", u"нашей",  u"нашему", u"нашим", u"наших",  u"нашу",   u"ваш",
    u"ваша",  u"ваше",   u"ваши",   u"вашего", u"вашей",  u"вашему", u"вашим", u"ваших",  u"вашу",
};

// How chat shortens or says a word, with е for ё, and the word it stands for.
constexpr std::pair<const char16_t*, const char16_t*> kColloquial[] = {
    {u"чо", u"что"},
    {u"че", u"что"},
    {u"шо", u"что"},
    {u"ничо", u"ничего"},
    {u"ниче", u"ничего"},
    {u"щас", u"сейчас"},
    {u"ща", u"сейчас"},
    {u"щя", u"сейчас"},
    {u"седня", u"сегодня"},
    {u"сення", u"сегодня"},
    {u"севодня", u"сегодня"},

    {u"норм", u"нормально"},
    {u"спс", u"спасибо"},
    {u"пасиб", u"спасибо"},
    {u"пасибо", u"спасибо"},
    {u"пжл", u"пожалуйста"},
    {u"пжлст", u"пожалуйста"},
    {u"пж", u"пожалуйста"},
    {u"плз", u"пожалуйста"},
    {u"оч", u"очень"},
    {u"ваще", u"вообще"},
    {u"тока", u"только"},
    {u"када", u"когда"},
    {u"скока", u"сколько"},
    {u"скоко", u"сколько"},
    {u"прив", u"привет"},

    {u"кста", u"кстати"},
    {u"щито", u"что"},
    {u"тя", u"тебя"},
    {u"мя", u"меня"},
    {u"здрасте", u"здравствуйте"},
    {u"здрасьте", u"здравствуйте"},

    {u"кароч", u"короче"},
};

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

QStringView colloquial_word(QStringView word) {
  for (const auto& [said, meant] : kColloquial)
    if (word == QStringView(said)) return QStringView(meant);
  return {};
}

QStringView without_particle(QStringView word) {
  for (const char16_t* ending : kParticleEndings) {
    const QStringView e(ending);
    if (word.size() <= e.size() + 1 || !word.endsWith(e)) continue;
    const QStringView head = word.chopped(e.size());
    if (!in(kQuestionWords, head)) return head;
  }
  return word;
}
bool is_joining_word(QStringView word) { return in(kJoining, word); }
bool is_light_word(QStringView word) { return in(kJoining, word) || in(kPronouns, word); }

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
