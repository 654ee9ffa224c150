#include "platform/Cp1251.h"
#include <array>

namespace {

constexpr char16_t Undefined = 0xFFFD;

// Characters of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> HighTable = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    Undefined, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The byte of a character, or -1 when it has none.
int byteOf(char16_t c)
{
    if (c < 0x80)
        return c;
    if (c >= 0x0410 && c <= 0x044F)
        return 0xC0 + (c - 0x0410);
    for (size_t i = 0; i < HighTable.size(); ++i)
        if (HighTable[i] == c && c != Undefined)
            return int(0x80 + i);
    return -1;
}

} // namespace

QString decodeCp1251(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            out[i] = QChar(b);
        else if (b >= 0xC0)
            out[i] = QChar(char16_t(0x0410 + (b - 0xC0)));
        else
            out[i] = QChar(HighTable[b - 0x80]);
    }
    return text;
}

QByteArray encodeCp1251(const QString &text, bool *ok)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const int b = byteOf(c);
        if (b < 0) {
            all = false;
            bytes.append('?');
            // A surrogate pair is one character: one substitute for both halves.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
        } else {
            bytes.append(char(b));
        }
    }
    if (ok)
        *ok = all;
    return bytes;
}

bool hasCp1251Form(const QString &text)
{
    for (QChar c : text)
        if (byteOf(c.unicode()) < 0)
            return false;
    return true;
}

QString stripNonCp1251(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (byteOf(c.unicode()) >= 0)
            kept.append(c);
    return kept;
}

char16_t cp1251StandIn(char16_t c)
{
    struct StandIn
    {
        char16_t from;
        char16_t to;
    };
    // Every stand-in has a Windows-1251 form (the test of this unit checks so).
    static constexpr StandIn standIns[] = {
        // Minus signs and hyphens: the hyphen-minus of the keyboard.
        {0x2010, u'-'}, // hyphen
        {0x2011, u'-'}, // non-breaking hyphen
        {0x2012, u'-'}, // figure dash
        {0x2212, u'-'}, // minus sign
        {0xFE63, u'-'}, // small hyphen-minus
        {0xFF0D, u'-'}, // fullwidth hyphen-minus
        {0x2015, 0x2014}, // horizontal bar: the em dash
        // Multiplication and division as a Russian school writes them.
        {0x00D7, 0x00B7}, // multiplication sign: the middle dot
        {0x22C5, 0x00B7}, // dot operator
        {0x2219, 0x00B7}, // bullet operator
        {0x00F7, u':'},   // division sign
        {0x2236, u':'},   // ratio
        {0x2215, u'/'},   // division slash
        {0x2044, u'/'},   // fraction slash
        // Quotes and apostrophes without a Windows-1251 form: their nearest forms.
        {0x201B, 0x2018}, // single high-reversed-9 quote: the left single quote
        {0x201F, 0x201C}, // double high-reversed-9 quote: the left double quote
        {0x02BC, 0x2019}, // modifier letter apostrophe: the typographic apostrophe
        {0x2032, u'\''},  // prime (minutes, feet)
        {0x2035, u'\''},  // reversed prime
        {0x2033, u'"'},   // double prime (seconds, inches)
        {0x2036, u'"'},   // reversed double prime
        {0xFF02, u'"'},   // fullwidth quotation mark
        {0xFF07, u'\''},  // fullwidth apostrophe
        // Spaces of other widths: the space; the narrow no-break one keeps its no-break.
        {0x2002, u' '}, {0x2003, u' '}, {0x2004, u' '}, {0x2005, u' '}, {0x2006, u' '},
        {0x2007, u' '}, {0x2008, u' '}, {0x2009, u' '}, {0x200A, u' '}, {0x205F, u' '},
        {0x202F, 0x00A0},
    };
    for (const StandIn &s : standIns)
        if (s.from == c)
            return s.to;
    return 0;
}

QString replaceCp1251LookAlikes(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (const char16_t standIn = cp1251StandIn(c.unicode()))
            c = QChar(standIn);
    return result;
}
