#include "editor/Modal.h"
#include <QDialog>
#include <QFileDialog>
#include <QStringList>

namespace {

TModalHandler &ModalHandler()
{
    static TModalHandler handler;
    return handler;
}

TFileDialogHandler &FileDialogHandler()
{
    static TFileDialogHandler handler;
    return handler;
}

} // namespace

int ExecModal(QDialog &dialog)
{
    if (!ModalHandler())
        return dialog.exec();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    ModalHandler()(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

TModalHandler SetModalHandler(TModalHandler handler)
{
    TModalHandler old = std::move(ModalHandler());
    ModalHandler() = std::move(handler);
    return old;
}

QStringList QtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const qsizetype open = description.indexOf(QLatin1String(" ("));
        if (open >= 0)
            description.truncate(open);
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

QString RunFileDialog(QWidget *parent, const TFileDialogRequest &request)
{
    if (FileDialogHandler())
        return FileDialogHandler()(request);
    QFileDialog dialog(parent);
    dialog.setNameFilters(QtNameFilters(request.Filter));
    dialog.setDefaultSuffix(request.DefaultExt);
    if (request.Kind == TFileDialogRequest::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // The editor asks about an existing file itself, after fixing the extension.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler handler)
{
    TFileDialogHandler old = std::move(FileDialogHandler());
    FileDialogHandler() = std::move(handler);
    return old;
}
