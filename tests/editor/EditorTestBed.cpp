/*
 * Sets up and tears down the editor tests' shared fixture. It makes a temporary data folder with
 * its store and a message recorder, and installs handlers through which modal dialogs run the
 * queued actions and file dialogs return m_chosenFile. Teardown puts the earlier handlers back.
 */
#include "EditorTestBed.h"
#include "platform/SafeFile.h"

#include <QDialog>
#include <QDir>
#include <QTest>

void EditorTestBed::setUpEditor()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = std::make_unique<ListStore>(m_dir->filePath(QStringLiteral("data")));
    QVERIFY(QDir().mkpath(m_store->dataFolder()));
    m_messages = std::make_unique<MessageRecorder>();
    m_actions.clear();
    m_dialogsShown.clear();
    m_chosenFile.clear();
    // Every modal dialog is logged by class name. It then takes the next queued action; when the
    // queue is empty it is only logged.
    m_oldModal = setModalHandler([this](QDialog &dialog) {
        m_dialogsShown << QLatin1String(dialog.metaObject()->className());
        if (!m_actions.isEmpty())
            m_actions.takeFirst()(dialog);
    });
    m_oldFile = setFileDialogHandler([this](const FileDialogRequest &) { return m_chosenFile; });
}

void EditorTestBed::tearDownEditor()
{
    setModalHandler(m_oldModal);
    setFileDialogHandler(m_oldFile);
    // Clears any write faults a test armed, so they do not carry over into the next test.
    safeWriteFaults() = SafeWriteFaults();
    m_messages.reset();
    m_store.reset();
    m_dir.reset();
}
