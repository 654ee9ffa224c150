/*
 * Turns written task text into text for a speech engine. spokenText simplifies the whitespace
 * first. A text that is one sign alone gets loneSignWord's word; otherwise each character is
 * passed to signWords, which either gives words for it or leaves it as written. Unambiguous signs
 * (+, =, ×, ÷, ≤, ≥, ≠) always become words. *, :, -, the dashes and % become words only when the
 * neighbouring characters, found by the helpers, show arithmetic. A last simplified() collapses
 * the spaces put around each sign's words.
 */
#include "pupil/SpokenText.h"
#include <QHash>

namespace {

constexpr char16_t MinusSign = u'\u2212';
constexpr char16_t EnDash = u'\u2013';
constexpr char16_t EmDash = u'\u2014';
constexpr char16_t MiddleDot = u'\u00B7';
constexpr char16_t TimesSign = u'\u00D7';
constexpr char16_t DivisionSign = u'\u00F7';
constexpr char16_t LessOrEqual = u'\u2264';
constexpr char16_t GreaterOrEqual = u'\u2265';
constexpr char16_t NotEqual = u'\u2260';
constexpr char16_t Box = u'\u25A1';

const QString Plus = QStringLiteral("плюс");
const QString Minus = QStringLiteral("минус");
const QString Times = QStringLiteral("умножить на");
const QString DividedBy = QStringLiteral("разделить на");
const QString Equals = QStringLiteral("равно");
const QString Greater = QStringLiteral("больше");
const QString Less = QStringLiteral("меньше");
const QString GreaterOrEqualWords = QStringLiteral("больше или равно");
const QString LessOrEqualWords = QStringLiteral("меньше или равно");
const QString NotEqualWords = QStringLiteral("не равно");

// The word for a sign that is a whole answer: «умножить» rather than «умножить
// на», which would wait for a number.
QString loneSignWord(const QString &sign)
{
    // The whole simplified text is the key. value() gives an empty string for anything else, so
    // spokenText goes on to the character walk.
    static const QHash<QString, QString> Words{
        {QStringLiteral("+"), Plus},
        {QStringLiteral("-"), Minus},
        {QString(MinusSign), Minus},
        {QString(EnDash), Minus},
        {QString(EmDash), Minus},
        {QString(MiddleDot), QStringLiteral("умножить")},
        {QString(TimesSign), QStringLiteral("умножить")},
        {QStringLiteral("*"), QStringLiteral("умножить")},
        {QStringLiteral(":"), QStringLiteral("разделить")},
        {QString(DivisionSign), QStringLiteral("разделить")},
        {QStringLiteral("="), Equals},
        {QStringLiteral(">"), Greater},
        {QStringLiteral("<"), Less},
        {QString(GreaterOrEqual), GreaterOrEqualWords},
        {QStringLiteral(">="), GreaterOrEqualWords},
        {QString(LessOrEqual), LessOrEqualWords},
        {QStringLiteral("<="), LessOrEqualWords},
        {QString(NotEqual), NotEqualWords},
        {QStringLiteral("%"), QStringLiteral("процент")},
    };
    return Words.value(sign);
}

// A question mark, box or underscore stands where a number is missing, as in «5 + □ = 8», so it
// counts as an operand.
bool isGap(QChar c)
{
    return c == u'?' || c == Box || c == u'_';
}

bool endsOperand(QChar c)
{
    // Letters are not operands, so «a*b» keeps its star and «Ответ: 5» keeps its colon.
    return c.isDigit() || c == u')' || isGap(c);
}

bool startsOperand(QChar c)
{
    return c.isDigit() || c == u'(' || isGap(c);
}

// The nearest character before at (after at) that is not a space; a null
// character at the text's edge.
QChar charBefore(const QString &text, qsizetype at)
{
    // In "3 * 4" with at on the star, the space is skipped and '3' is returned.
    while (at > 0 && text[at - 1].isSpace())
        --at;
    return at > 0 ? text[at - 1] : QChar();
}

QChar charAfter(const QString &text, qsizetype at)
{
    ++at;
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at < text.size() ? text[at] : QChar();
}

bool betweenOperands(const QString &text, qsizetype at)
{
    return endsOperand(charBefore(text, at)) && startsOperand(charAfter(text, at));
}

bool spacedOnBothSides(const QString &text, qsizetype at)
{
    return at > 0 && at + 1 < text.size() && text[at - 1].isSpace() && text[at + 1].isSpace();
}

QChar charAt(const QString &text, qsizetype at)
{
    return at >= 0 && at < text.size() ? text[at] : QChar();
}

// The digits that end just before at, and those that start just after it.
QStringView digitsBefore(const QString &text, qsizetype at)
{
    qsizetype start = at;
    while (start > 0 && text[start - 1].isDigit())
        --start;
    return QStringView(text).mid(start, at - start);
}

QStringView digitsAfter(const QString &text, qsizetype at)
{
    qsizetype end = at + 1;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return QStringView(text).mid(at + 1, end - at - 1);
}

// «8:30», «12:05»: a time of day, not a division.
bool isTimeColon(const QString &text, qsizetype at)
{
    // "8:30" gives hours "8" and minutes "30", a time. "10:5" (one minute digit) and "25:30"
    // (hours above 23) fall through to being read as division.
    const QStringView hours = digitsBefore(text, at);
    const QStringView minutes = digitsAfter(text, at);
    if (hours.isEmpty() || hours.size() > 2 || minutes.size() != 2)
        return false;
    // «1,5:30» or «8:30:15» are no plain times.
    const QChar beforeHours = charAt(text, at - hours.size() - 1);
    if (beforeHours == u',' || beforeHours == u'.' || beforeHours == u':')
        return false;
    return hours.toInt() <= 23 && minutes.toInt() <= 59;
}

// «процент» agrees with the number the engine reads before it: «1 процент»,
// «3 процента», «12 процентов», «2,5 процента».
QString percentWord(const QString &text, qsizetype at)
{
    // Spaces before the sign are skipped, so "12 %" agrees with 12 just as "12%" does.
    qsizetype end = at;
    while (end > 0 && text[end - 1].isSpace())
        --end;
    const QStringView digits = digitsBefore(text, end);
    const QChar beforeDigits = charAt(text, end - digits.size() - 1);
    // A digit, then a comma or point, then the digits makes a fraction, as in "2,5%", which always
    // takes «процента».
    const bool fraction =
        (beforeDigits == u',' || beforeDigits == u'.') && charAt(text, end - digits.size() - 2).isDigit();
    if (fraction)
        return QStringLiteral("процента");
    // The last two digits decide: "112%" has 12 and gives «процентов», "21%" gives «процент», "3%"
    // gives «процента».
    const int lastTwo = digits.right(2).toInt();
    const int last = lastTwo % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return QStringLiteral("процентов");
    if (last == 1)
        return QStringLiteral("процент");
    if (last >= 2 && last <= 4)
        return QStringLiteral("процента");
    return QStringLiteral("процентов");
}

// The words for the sign at `at`, or a null string when the sign stays as it is;
// skip is set to how many characters after `at` the sign takes as well.
QString signWords(const QString &text, qsizetype at, int &skip)
{
    // Reset first, so a sign that takes only itself leaves nothing for the caller to skip.
    skip = 0;
    const QChar c = text[at];
    const QChar next = charAt(text, at + 1);
    switch (c.unicode()) {
    case u'+':
        return Plus;
    case u'=':
        return Equals;
    case NotEqual:
        return NotEqualWords;
    case u'>':
    case u'<':
        // For "<=", the '=' is consumed with it, so it is not read a second time as «равно».
        if (next == u'=') {
            skip = 1;
            return c == u'>' ? GreaterOrEqualWords : LessOrEqualWords;
        }
        return c == u'>' ? Greater : Less;
    case GreaterOrEqual:
        return GreaterOrEqualWords;
    case LessOrEqual:
        return LessOrEqualWords;
    case MiddleDot:
    case TimesSign:
        return Times;
    case u'*':
        return betweenOperands(text, at) ? Times : QString();
    case DivisionSign:
        return DividedBy;
    case u':':
        // "12 : 4" is read as a division, but "8:30" stays a time.
        return betweenOperands(text, at) && !isTimeColon(text, at) ? DividedBy : QString();
    case MinusSign:
        return Minus;
    case u'-': {
        // "7-5" and "7 - 5" are subtractions.
        if (betweenOperands(text, at))
            return Minus;
        const QChar previous = charAt(text, at - 1);
        // Outside an expression, "-5" reads «минус 5» when the dash is not joined to a letter or
        // digit before it. "из-за" and "x-5" keep their dash, and so does "- 5", because next is
        // the very next character.
        const bool signOfNumber = next.isDigit() && !previous.isLetterOrNumber();
        return signOfNumber ? Minus : QString();
    }
    case EnDash:
    case EmDash:
        // A dash counts only with spaces on both sides, so "5 – 3" is a minus but "1941–1945"
        // stays a range.
        return betweenOperands(text, at) && spacedOnBothSides(text, at) ? Minus : QString();
    case u'%':
        // A % with no digit before it stays as written.
        return charBefore(text, at).isDigit() ? percentWord(text, at) : QString();
    default:
        return QString();
    }
}

} // namespace

QString spokenText(const QString &written)
{
    const QString text = written.simplified();
    const QString lone = loneSignWord(text);
    if (!lone.isEmpty())
        return lone;
    QString spoken;
    spoken.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        int skip = 0;
        const QString words = signWords(text, i, skip);
        if (words.isNull()) {
            spoken.append(text[i]);
            continue;
        }
        // Words are padded with spaces, so "2+2" becomes "2 плюс 2" and not "2плюс2".
        spoken.append(u' ').append(words).append(u' ');
        // skip moves past the characters the sign used, such as the '=' of ">=".
        i += skip;
    }
    // The padding doubles spaces wherever the text already had them, and this collapses them
    // again.
    return spoken.simplified();
}
