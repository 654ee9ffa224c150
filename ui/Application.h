#pragma once
#include <QApplication>
#include <QTranslator>

// The application object of both programs. Its event delivery is the program's
// last-resort error report: a failure that no window handler caught is shown in a
// warning box, and the program goes on. It also loads the Russian texts of Qt's own
// dialogs and menus (file dialogs, standard buttons, a text's context menu).
class VelmoApplication : public QApplication
{
public:
    VelmoApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    QTranslator m_qtTexts;
};
