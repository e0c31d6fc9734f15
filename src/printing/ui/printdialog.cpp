#include "printdialog.h"

#include "core/ui/filedialogs.h"
#include "platform/db/filegate.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <unistd.h>

namespace korvana {

PrintDialog::PrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent)
{
    // The toolkit's names of its Print to File controls.
    box_ = findChild<QLineEdit*>(QStringLiteral("filename"));
    browse_ = findChild<QToolButton*>(QStringLiteral("fileBrowser"));
    if (auto* buttons = findChild<QDialogButtonBox*>())
        print_ = DeclareAct(buttons->button(QDialogButtonBox::Ok));
    if (!printToFileControlsFound())
        qWarning("The print dialog's Print to File controls were not found: Print to File goes the toolkit's way.");

    if (box_) {
        box_->setCompleter(nullptr);
        // The list behind the completion has begun on the home folder; gone
        // before the event loop hands it a file, it reads none.
        for (QFileSystemModel* list : box_->findChildren<QFileSystemModel*>())
            delete list;
    }
    if (browse_ && box_) {
        disconnect(static_cast<QToolButton*>(browse_), &QToolButton::clicked, nullptr, nullptr);
        connect(static_cast<QToolButton*>(browse_), &QToolButton::clicked, this, [this] { chooseOutputFile(); });
    }
    // Print (the button, or Enter, which clicks it) is taken before the
    // button box hands it to the toolkit's check, which opens the file named.
    if (print_ && box_) {
        auto* buttons = qobject_cast<QDialogButtonBox*>(print_->parentWidget());
        disconnect(print_, &QAbstractButton::clicked, buttons, nullptr);
        connect(print_, &QAbstractButton::clicked, this, [this] { printPressed(); });
    }
}

bool PrintDialog::printsToFile() const { return box_ && box_->isEnabled() && !box_->text().isEmpty(); }

void PrintDialog::printPressed()
{
    if (!printsToFile()) {
        // On paper: the button box's own way (its signals are public), and
        // the toolkit's check of the printer's options after it.
        auto* buttons = qobject_cast<QDialogButtonBox*>(print_->parentWidget());
        if (!buttons) {
            accept();
            return;
        }
        emit buttons->clicked(print_);
        emit buttons->accepted();
        return;
    }
    if (outputFileRefused())
        return;
    // The toolkit's questions, asked from the name alone: nothing is opened.
    const QString file = box_->text();
    const QFileInfo fi(file);
    auto stay = [this](const QString& text) {
        QMessageBox::warning(this, windowTitle(), text);
        box_->setFocus();
        box_->selectAll();
    };
    if (fi.isDir())
        return stay(QPrintDialog::tr("%1 is a directory.\nPlease choose a different file name.").arg(file));
    const QFileInfo folder(fi.absolutePath());
    if ((fi.exists() && !fi.isWritable()) || (!fi.exists() && (!folder.isDir() || ::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK | X_OK) != 0)))
        return stay(QPrintDialog::tr("File %1 is not writable.\nPlease choose a different file name.").arg(file));
    if (fi.exists() &&
        QMessageBox::question(this, windowTitle(), QPrintDialog::tr("%1 already exists.\nDo you want to overwrite it?").arg(file),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    accept();
}

bool PrintDialog::outputFileRefused()
{
    // The box takes a name only while Print to File is the printer chosen.
    if (!printsToFile())
        return false;
    const QString refused = FileGateRefusal(box_->text(), FileUse::Write);
    if (refused.isEmpty())
        return false;
    Messages::error(refused);
    box_->setFocus();
    box_->selectAll();
    return true;
}

void PrintDialog::chooseOutputFile()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Print To File");
    r.folder = box_->text();
    r.filter = QStringLiteral("PDF files (*.pdf)");
    r.defaultSuffix = QStringLiteral("pdf");
    r.save = true;
    r.askBeforeReplacing = false; // the dialog asks when it prints
    const QString chosen = ChooseFile(r, this);
    if (!chosen.isEmpty())
        box_->setText(QDir::toNativeSeparators(chosen));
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

bool PrintOnPrinter(QPrinter& printer, const std::function<bool()>& print)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return print();
    const QString named = printer.outputFileName();
    UsersFileWrite out(named);
    // The printer writes the new file through a name that leads to it alone;
    // the user's name is the printer's again afterwards.
    printer.setOutputFileName(out.writerPath());
    bool printed = false;
    try {
        printed = print();
    } catch (...) {
        printer.setOutputFileName(named);
        throw;
    }
    printer.setOutputFileName(named);
    if (printed)
        out.putInPlace();
    return printed;
}

} // namespace korvana
