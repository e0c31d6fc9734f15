#include "printdialog.h"

#include "core/ui/filedialogs.h"
#include "platform/db/filegate.h"
#include "platform/messages.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrinter>
#include <QToolButton>

namespace korvana {

namespace {
// The toolkit's names of the Print to File controls.
QLineEdit* outputFileBox(const QPrintDialog& d) { return d.findChild<QLineEdit*>(QStringLiteral("filename")); }
} // namespace

PrintDialog::PrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    if (QLineEdit* box = outputFileBox(*this)) {
        box->setCompleter(nullptr);
        // The list behind the completion has begun on the home folder; gone
        // before the event loop hands it a file, it reads none.
        for (QFileSystemModel* list : box->findChildren<QFileSystemModel*>())
            delete list;
    }
    if (auto* browse = findChild<QToolButton*>(QStringLiteral("fileBrowser"))) {
        disconnect(browse, &QToolButton::clicked, nullptr, nullptr);
        connect(browse, &QToolButton::clicked, this, [this] { chooseOutputFile(); });
    }
    // Print (the button, or Enter) has the toolkit check the output file
    // before accept(): it opens the file named to see that it can be written,
    // and asks whether to replace it. The gate comes first.
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            if (outputFileRefused())
                return;
            if (!QMetaObject::invokeMethod(this, "_q_checkFields"))
                accept();
        });
    }
}

bool PrintDialog::outputFileRefused()
{
    // The box takes a name only while Print to File is the printer chosen.
    QLineEdit* box = outputFileBox(*this);
    if (!box || !box->isEnabled() || box->text().isEmpty())
        return false;
    const QString refused = FileGateRefusal(box->text(), FileUse::Write);
    if (refused.isEmpty())
        return false;
    Messages::error(refused);
    box->setFocus();
    box->selectAll();
    return true;
}

void PrintDialog::chooseOutputFile()
{
    QLineEdit* box = outputFileBox(*this);
    if (!box)
        return;
    FileDialogRequest r;
    r.title = QStringLiteral("Print To File");
    r.folder = box->text();
    r.filter = QStringLiteral("PDF files (*.pdf)");
    r.defaultSuffix = QStringLiteral("pdf");
    r.save = true;
    r.askBeforeReplacing = false; // the dialog asks when it prints
    const QString chosen = ChooseFile(r, this);
    if (!chosen.isEmpty())
        box->setText(QDir::toNativeSeparators(chosen));
}

void PrintDialog::accept()
{
    if (!outputFileRefused())
        QPrintDialog::accept();
}

QString PrinterFileRefusal(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return {};
    return FileGateRefusal(printer.outputFileName(), FileUse::Write);
}

} // namespace korvana
