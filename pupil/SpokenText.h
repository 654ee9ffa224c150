#pragma once
#include <QString>

// A text as it should be read aloud: the arithmetic a school text writes in signs
// is put into words, so that a speech engine neither skips a sign (espeak-ng's
// Russian voice says nothing for «-» between numbers) nor has it dropped by its
// punctuation filter (speech-dispatcher drops «+», «=», «<» and «>» at its usual
// punctuation level). What is left is words, digits and the punctuation that
// only marks pauses, so nothing is lost whichever filter the engine applies.
// Line breaks and runs of spaces become one space.
//
//   «+» → «плюс»; «=» → «равно»; «≠» → «не равно»;
//   «>», «<», «≥» («>=»), «≤» («<=») → «больше», «меньше», «больше или равно»,
//   «меньше или равно»;
//   «·», «×», «÷» → «умножить на», «разделить на»; «*» the same between numbers
//   only, since elsewhere it marks a footnote;
//   «−» (the minus sign) → «минус»; «-» → «минус» between numbers (with or
//   without spaces) and straight before a number that follows no letter or
//   digit («-5»); «–» and «—» → «минус» only between numbers with spaces on both
//   sides («14 – 6»), since «2–3» is a range and «тетрадь — 7 рублей» a dash;
//   a hyphen inside a word («жи-ши», «кто-то») and a dash between words stay;
//   «:» → «разделить на» between numbers, except a time of day: hours 0 to 23,
//   a colon without spaces and two digits of minutes below 60 («8:30») are left
//   for the engine, which reads «восемь тридцать» (and the same when a filter
//   drops the colon). School texts write division with spaces («56 : 8»);
//   «%» after a number → «процент», «процента» or «процентов» as the number asks;
//   a text that is a sign alone (an answer «>») → the sign's word.
//
// A number here is a digit, a bracket of an expression or a gap to be filled
// («?», «□», «_», as in «8 + □ = 12»).
QString spokenText(const QString &written);
