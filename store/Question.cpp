/*
 * Gives checked access to a list of questions and compares questions, their pictures by pixels
 * rather than by format.
 */
#include "store/Question.h"

namespace {

void checkIndex(const QList<Question> &questions, qsizetype index)
{
    // Both questionAt overloads check first, so an index outside 0 .. size - 1 throws
    // NoSuchQuestion before QList's at or operator[] sees it.
    if (index < 0 || index >= questions.size())
        throw VelmoError::noSuchQuestion(index, questions.size());
}

} // namespace

const Question &questionAt(const QList<Question> &questions, qsizetype index)
{
    checkIndex(questions, index);
    return questions.at(index);
}

Question &questionAt(QList<Question> &questions, qsizetype index)
{
    checkIndex(questions, index);
    return questions[index];
}

namespace {

bool samePicture(const QImage &a, const QImage &b)
{
    // With equal formats or a null image plain QImage equality decides; otherwise both pictures go
    // to RGB32, so a picture in the file's byte order still equals the same pixels in another
    // format.
    if (a.format() == b.format() || a.isNull() || b.isNull())
        return a == b;
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

bool Question::operator==(const Question &other) const
{
    return text == other.text && defPicture == other.defPicture && samePicture(picture, other.picture)
        && answers == other.answers;
}
