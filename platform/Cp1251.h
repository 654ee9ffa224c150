#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text in files is single-byte Windows-1251; text in memory is QString.

// Decodes Windows-1251 bytes. The one byte without a character (0x98) becomes
// U+FFFD, visible and harmless, never a control character.
QString decodeCp1251(QByteArrayView bytes);

// Encodes to Windows-1251. A character without a Windows-1251 form becomes '?'
// and *ok (when given) is set to false; otherwise *ok is true.
QByteArray encodeCp1251(const QString &text, bool *ok = nullptr);

// True when every character of text has a Windows-1251 form.
bool hasCp1251Form(const QString &text);

// text without the characters that have no Windows-1251 form.
QString stripNonCp1251(const QString &text);

// The Windows-1251 stand-in of a character that has no Windows-1251 form but a
// look-alike that a Russian school writes anyway (the minus sign, "×", "÷",
// typographic quotes and primes, thin spaces), or 0 when it has none.
char16_t cp1251StandIn(char16_t c);

// text with every such character replaced by its stand-in. Each replacement is one
// character for one, so positions in the text keep their meaning.
QString replaceCp1251LookAlikes(const QString &text);
