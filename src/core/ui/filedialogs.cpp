#include "filedialogs.h"

#include "platform/db/filegate.h"
#include "platform/messages.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>

namespace korvana {

namespace {
std::function<QString(const FileDialogRequest&)>& responder()
{
    static std::function<QString(const FileDialogRequest&)> r;
    return r;
}

// Tells a listed file's icon and type by its name alone. The toolkit's own
// provider reads the first bytes of every file it lists to tell its type,
// through a handle whose close drops every lock this process holds on the
// file: on an open company file, the engine's, whose locks keep other
// programs from moving its log in and deleting it meanwhile.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QStringLiteral("Drive");
        if (info.isDir())
            return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : QStringLiteral("%1 File").arg(suffix.toUpper());
    }
};

// The toolkit's dialog, whose choice passes the file gate before the
// dialog takes it (and asks whether to replace an existing file).
class GatedFileDialog : public QFileDialog {
public:
    GatedFileDialog(QWidget* parent, const FileDialogRequest& r)
        : QFileDialog(parent, r.title, r.folder, r.filter), use_(r.save ? FileUse::Write : FileUse::Read)
    {
    }
    void accept() override
    {
        // The dialog takes the files selected in its list before the name
        // in its box; but its box, typed into while the dialog has not the
        // keyboard (a window manager slow to give it back), selects every
        // file and folder the name passes on the way, and a file clicked
        // puts its name in the box. What the box says is what is taken.
        if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); box && !box->text().isEmpty())
            for (QAbstractItemView* list : findChildren<QAbstractItemView*>())
                list->clearSelection();
        // What the dialog's own accept() takes then: the typed name (with
        // the default suffix). A folder is entered, not chosen.
        for (const QString& file : selectedFiles()) {
            if (QFileInfo(file).isDir())
                continue;
            if (const QString refused = FileGateRefusal(file, use_); !refused.isEmpty()) {
                Messages::error(refused);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    FileUse use_;
};
} // namespace

QString ChooseFile(const FileDialogRequest& r, QWidget* parent)
{
    if (responder())
        return responder()(r);
    // Outlives the dialog, whose list asks it until the dialog has ended.
    NameOnlyIconProvider names;
    GatedFileDialog dlg(parent, r);
    // The toolkit's own dialog, never the desktop's, which reads the files it
    // lists as it pleases; its list asks the provider of every file listed,
    // from the event loop, so it is set before the dialog is shown.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setIconProvider(&names);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(r.defaultSuffix);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.askBeforeReplacing);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

void SetFileDialogResponder(std::function<QString(const FileDialogRequest&)> r) { responder() = std::move(r); }

} // namespace korvana
