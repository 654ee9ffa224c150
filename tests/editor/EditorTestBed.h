#pragma once
// What the editor window tests share: the program's artwork, a data folder in a
// temporary folder with its store, the messages recorded, and the modal windows
// and file dialogs answered by the test.
#include "editor/Modal.h"
#include "platform/Messages.h"
#include "scene/SceneArtwork.h"
#include "store/ListStore.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QDialog;

class EditorTestBed
{
protected:
    using Action = std::function<void(QDialog &)>;

    // Before each test: a fresh data folder and store, no messages, no actions.
    void setUpEditor();
    // After each test: the handlers and the write faults as they were.
    void tearDownEditor();

    SceneArtwork m_artwork; // the program's artwork, which the windows draw with
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ListStore> m_store; // the program's store, which the windows get
    std::unique_ptr<MessageRecorder> m_messages;
    QList<Action> m_actions;    // what to do in the next modal dialogs, in order
    QStringList m_dialogsShown; // class names of the modal dialogs run
    QString m_chosenFile;       // what the file dialogs give

private:
    ModalHandler m_oldModal;
    FileDialogHandler m_oldFile;
};
