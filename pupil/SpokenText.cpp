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
QString LoneSignWord(const QString &Sign)
{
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
    return Words.value(Sign);
}

bool IsGap(QChar C)
{
    return C == u'?' || C == Box || C == u'_';
}

bool EndsOperand(QChar C)
{
    return C.isDigit() || C == u')' || IsGap(C);
}

bool StartsOperand(QChar C)
{
    return C.isDigit() || C == u'(' || IsGap(C);
}

// The nearest character before At (after At) that is not a space; a null
// character at the text's edge.
QChar Before(const QString &Text, qsizetype At)
{
    while (At > 0 && Text[At - 1].isSpace())
        --At;
    return At > 0 ? Text[At - 1] : QChar();
}

QChar After(const QString &Text, qsizetype At)
{
    ++At;
    while (At < Text.size() && Text[At].isSpace())
        ++At;
    return At < Text.size() ? Text[At] : QChar();
}

bool BetweenOperands(const QString &Text, qsizetype At)
{
    return EndsOperand(Before(Text, At)) && StartsOperand(After(Text, At));
}

bool SpacedOnBothSides(const QString &Text, qsizetype At)
{
    return At > 0 && At + 1 < Text.size() && Text[At - 1].isSpace() && Text[At + 1].isSpace();
}

QChar CharAt(const QString &Text, qsizetype At)
{
    return At >= 0 && At < Text.size() ? Text[At] : QChar();
}

// The digits that end just before At, and those that start just after it.
QStringView DigitsBefore(const QString &Text, qsizetype At)
{
    qsizetype start = At;
    while (start > 0 && Text[start - 1].isDigit())
        --start;
    return QStringView(Text).mid(start, At - start);
}

QStringView DigitsAfter(const QString &Text, qsizetype At)
{
    qsizetype end = At + 1;
    while (end < Text.size() && Text[end].isDigit())
        ++end;
    return QStringView(Text).mid(At + 1, end - At - 1);
}

// «8:30», «12:05»: a time of day, not a division.
bool IsTimeColon(const QString &Text, qsizetype At)
{
    const QStringView hours = DigitsBefore(Text, At);
    const QStringView minutes = DigitsAfter(Text, At);
    if (hours.isEmpty() || hours.size() > 2 || minutes.size() != 2)
        return false;
    // «1,5:30» or «8:30:15» are no plain times.
    const QChar beforeHours = CharAt(Text, At - hours.size() - 1);
    if (beforeHours == u',' || beforeHours == u'.' || beforeHours == u':')
        return false;
    return hours.toInt() <= 23 && minutes.toInt() <= 59;
}

// «процент» agrees with the number the engine reads before it: «1 процент»,
// «3 процента», «12 процентов», «2,5 процента».
QString PercentWord(const QString &Text, qsizetype At)
{
    qsizetype end = At;
    while (end > 0 && Text[end - 1].isSpace())
        --end;
    const QStringView digits = DigitsBefore(Text, end);
    const QChar beforeDigits = CharAt(Text, end - digits.size() - 1);
    const bool fraction =
        (beforeDigits == u',' || beforeDigits == u'.') && CharAt(Text, end - digits.size() - 2).isDigit();
    if (fraction)
        return QStringLiteral("процента");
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

// The words for the sign at At, or a null string when the sign stays as it is;
// Skip is set to how many characters after At the sign takes as well.
QString SignWords(const QString &Text, qsizetype At, int &Skip)
{
    Skip = 0;
    const QChar c = Text[At];
    const QChar next = CharAt(Text, At + 1);
    switch (c.unicode()) {
    case u'+':
        return Plus;
    case u'=':
        return Equals;
    case NotEqual:
        return NotEqualWords;
    case u'>':
    case u'<':
        if (next == u'=') {
            Skip = 1;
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
        return BetweenOperands(Text, At) ? Times : QString();
    case DivisionSign:
        return DividedBy;
    case u':':
        return BetweenOperands(Text, At) && !IsTimeColon(Text, At) ? DividedBy : QString();
    case MinusSign:
        return Minus;
    case u'-': {
        if (BetweenOperands(Text, At))
            return Minus;
        const QChar previous = CharAt(Text, At - 1);
        const bool signOfNumber = next.isDigit() && !previous.isLetterOrNumber();
        return signOfNumber ? Minus : QString();
    }
    case EnDash:
    case EmDash:
        return BetweenOperands(Text, At) && SpacedOnBothSides(Text, At) ? Minus : QString();
    case u'%':
        return Before(Text, At).isDigit() ? PercentWord(Text, At) : QString();
    default:
        return QString();
    }
}

} // namespace

QString SpokenText(const QString &Text)
{
    const QString text = Text.simplified();
    const QString lone = LoneSignWord(text);
    if (!lone.isEmpty())
        return lone;
    QString spoken;
    spoken.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        int skip = 0;
        const QString words = SignWords(text, i, skip);
        if (words.isNull()) {
            spoken.append(text[i]);
            continue;
        }
        spoken.append(u' ').append(words).append(u' ');
        i += skip;
    }
    return spoken.simplified();
}
