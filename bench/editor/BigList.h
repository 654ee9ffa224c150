/*
 * Writes the benchmarks' big list: makeBigList creates the file, registers it with a ListStore
 * over its folder, fills 500 questions through makeQuestion, each with its own picture from
 * picture(n), and stores them in one saveQuestions call.
 */
#pragma once
// The big list of the editor's benchmarks: 500 questions, each with its own
// 480x300 picture (a file of 216 MB).
#include "store/ListStore.h"
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace biglist {

constexpr int BigListSize = 500;
const QSize BigPicture(480, 300);

inline QImage picture(int seed)
{
    QImage img(BigPicture, QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y) {
        uchar *row = img.scanLine(y);
        // Each byte is a linear pattern shifted by seed, so every question's picture differs; the
        // width is tripled for the three bytes of an RGB888 pixel.
        for (int x = 0; x < img.width() * 3; ++x)
            row[x] = uchar(x * 7 + y * 13 + seed);
    }
    return img;
}

inline void makeQuestion(Question &question, int n)
{
    question.text = QStringLiteral("Вопрос номер %1: что нарисовано на этой картинке?").arg(n);
    question.answers = {QStringLiteral("Круг"), QStringLiteral("Квадрат"), QStringLiteral("Звезда %1").arg(n)};
    question.defPicture = false;
    question.picture = picture(n);
}

inline void makeBigList(const QString &path)
{
    // Opening for writing creates the file, or empties an existing one, before the store is told
    // of it.
    QFile(path).open(QIODevice::WriteOnly);
    ListStore store(QFileInfo(path).absolutePath());
    store.addFileInfo(path, {QStringLiteral("Пятьсот вопросов с картинками"), QString()});
    QList<Question> list(BigListSize);
    for (int n = 0; n < BigListSize; ++n)
        makeQuestion(list[n], n);
    store.saveQuestions(0, list);
}

} // namespace biglist
