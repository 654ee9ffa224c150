#pragma once
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;

// «Кто играет?»: the class roster's names as large buttons, and «Другой ученик» for
// a name typed in. The chosen name is the journal's pupil for this run.
class WhoPlaysDialog : public QDialog
{
    Q_OBJECT
public:
    WhoPlaysDialog(const QStringList &names, QWidget *owner);

    // The name chosen; empty until one is.
    const QString &chosenName() const { return m_chosen; }

private:
    void choose(const QString &name);
    void otherPupil();

    QString m_chosen;
    QPushButton *m_otherButton;
    QLineEdit *m_otherEdit;
    QPushButton *m_otherDone;
};
