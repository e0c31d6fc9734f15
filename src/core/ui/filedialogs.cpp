#include "filedialogs.h"

#include <QFileDialog>

namespace korvana {

namespace {
std::function<QString(const FileDialogRequest&)>& responder()
{
    static std::function<QString(const FileDialogRequest&)> r;
    return r;
}
} // namespace

QString ChooseFile(const FileDialogRequest& r, QWidget* parent)
{
    if (responder())
        return responder()(r);
    QFileDialog dlg(parent, r.title, r.folder, r.filter);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(r.defaultSuffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

void SetFileDialogResponder(std::function<QString(const FileDialogRequest&)> r) { responder() = std::move(r); }

} // namespace korvana
