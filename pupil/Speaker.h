#pragma once
#include "store/Question.h"
#include <QObject>
#include <QString>
#include <QStringList>

// Reading aloud: the phrases read for a question on the board, and the reader
// the main window sends them to. The window holds a Speaker; the program gives
// it the system's speech engine (SystemSpeaker.h), tests a recorder.

// The place of an answer as read before it: «первый» ... «пятый» for the five a
// question can have, the number in digits after them.
QString answerOrdinalWord(int number);

// What is read for a question: its text, then each answer in display order after
// its place («Ответ первый: 15»), so that a number answer is never run together
// with the number of its place. Signs are put into words (SpokenText.h); line
// breaks and runs of spaces read as one space.
QStringList questionReading(const QString &question, const QStringList &answers);
// Only the answers after their places, for answers shown after the question was read.
QStringList answersReading(const QStringList &answers);

// A reader of phrases. It may take a while to find out whether it can read at
// all; it tells the window through availabilityChanged.
class Speaker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Begins finding out whether the speaker can read, for a speaker that takes
    // time to find out; the window calls it when the speaker button first shows.
    virtual void prepare() {}
    // Empty while the speaker can read; otherwise why it cannot, in words for the pupil.
    virtual QString unavailable() const = 0;
    // Reads phrases in order, dropping whatever was being read.
    virtual void say(const QStringList &phrases) = 0;
    // Stops reading at once; nothing happens when nothing is being read.
    virtual void stop() = 0;

Q_SIGNALS:
    void availabilityChanged();
};
