#pragma once
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QFileDialog;
class QWidget;

// Every modal window of the editor and every file dialog is run through these two
// functions, each behind a replaceable handler, so that tests drive the windows
// without an event loop of their own waiting for a user.

// Shows dialog modally and gives its result (QDialog::Accepted or Rejected).
int execModal(QDialog &dialog);

// Replaces the modal loop: the handler gets the dialog already shown, acts on it
// and returns; a dialog still open afterwards is closed as with Esc. Gives back the
// handler it replaced; an empty handler restores the real modal loop.
using ModalHandler = std::function<void(QDialog &dialog)>;
ModalHandler setModalHandler(ModalHandler handler);

// A file-open, file-save or folder dialog. The filter is written as the editor's dialogs
// always wrote it: "description|patterns|description|patterns", patterns separated
// by ";"; the first entry is selected.
struct FileDialogRequest
{
    enum Mode { Open, Save, Folder } mode = Open; // Folder: an existing folder, filter unused
    QString filter;
    QString defaultExtension; // without the dot; "" for none
    bool picturePreview = false; // shows the picture under the cursor beside the files
    QString fileName = QString(); // Save: the name suggested in the dialog; "" for none
    QString title = QString();    // the dialog's caption; "" for the platform's own
};

// The chosen file's (or folder's) full path, or empty when the user cancelled.
QString runFileDialog(QWidget *parent, const FileDialogRequest &request);

// The platform's file dialog for a request, not yet shown (runFileDialog runs it).
std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const FileDialogRequest &request);

// The preview beside the files of a picture-open dialog.
inline constexpr char PicturePreviewName[] = "PicturePreview";
inline constexpr int PicturePreviewWidth = 200;
inline constexpr int PicturePreviewHeight = 250;

using FileDialogHandler = std::function<QString(const FileDialogRequest &request)>;
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

// The filter in the form Qt's file dialog reads: one "description (patterns)"
// entry per pair, patterns separated by spaces.
QStringList qtNameFilters(const QString &filter);
