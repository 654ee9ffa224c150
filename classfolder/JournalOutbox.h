#pragma once
// Journal rows on their way to the pupil's journal in the class folder. Rows wait
// in a local outbox until the server takes them, and go out in order, each exactly
// once, across failures, crashes and restarts:
//
//   VlmOutbox.dat      rows waiting, one a line: number, checksum, the journal's
//                      file name, the journal row
//   VlmOutbox.sending  the rows being delivered: the journal's file name, the size it
//                      had before them, the last number among them, and the bytes
//
// A delivery first moves the waiting rows into the sending file and out of the
// outbox, then appends them to the target, then removes the sending file. After a
// crash the sending file is finished first: rows found whole at the recorded place
// are not written again, a torn append is cut back and written again. Only this
// program on this computer writes its target, so cutting it back is safe.
#include "store/JournalCsv.h"
#include <QMutex>
#include <QString>

inline constexpr char OutboxFileName[] = "VlmOutbox.dat";
inline constexpr char SendingFileName[] = "VlmOutbox.sending";
// The most the outbox holds: rows beyond it are not added (the local journal keeps them).
inline constexpr qint64 MaxOutboxSize = qint64(16) << 20;

class JournalOutbox
{
public:
    // An outbox in folder (the pupil program's settings folder).
    explicit JournalOutbox(const QString &folder);

    // Adds the rows of one task, for the pupil's journal named journal (a ".csv"
    // file name in Результаты/); local files only, so quick on the window's thread.
    // Throws VelmoError when the outbox cannot be written.
    void add(const QList<JournalRow> &rows, const QString &journal);
    // Whether rows wait, in the outbox or in delivery.
    bool waiting() const;
    // Delivers every waiting row, in order, to its journal in resultsFolder (made
    // with its header when missing), each row to the journal it was added for. Throws VelmoError when the target cannot be written; the rows
    // then wait for the next delivery. Blocks while a server hangs.
    void deliver(const QString &resultsFolder);

private:
    struct Line
    {
        qint64 number = 0;
        QString journal; // the file name of the pupil's journal it goes to
        QByteArray row;  // a journal row, ending with CRLF
    };
    static QByteArray lineBytes(const Line &line);
    QList<Line> readOutbox() const;
    void writeOutbox(const QList<Line> &lines) const;
    qint64 lastNumber() const;
    // Sends the rows of the sending file to their journal in resultsFolder; a no-op
    // when there is none.
    void finishSending(const QString &resultsFolder);

    QString m_outboxPath;
    QString m_sendingPath;
    mutable QMutex m_localFiles; // the outbox and the sending file, between add and deliver
};
