#pragma once
// The print dialog of every print-out the user chooses a printer for. It is
// the toolkit's own, with its Print to File made the program's: the "..."
// button opens the program's file chooser (core/ui/filedialogs.h, which
// reads no file it lists), the output file box completes no names (the
// toolkit's completion reads every file it lists to tell its type, and a
// handle of this process closed on the open company's file drops the
// engine's locks on it), and Print with a file named is the program's own:
// the file passes the file gate (platform/db/filegate.h), then the
// questions of a folder, of a file that cannot be written and of replacing
// one, all told from names alone; the toolkit's own check, which opens the
// file named to see that it can be written, is never run for a file. A
// printer on paper goes the toolkit's way, untouched.
//
// The toolkit offers no public way to reach its Print to File controls:
// they are found once, by the names the toolkit gives them, and whether they
// were found is told (printToFileControlsFound), for a test that fails when
// another release of the toolkit names them otherwise.
#include <QPrintDialog>
#include <functional>

class QLineEdit;
class QPrinter;
class QPushButton;

namespace korvana {

class PrintDialog : public QPrintDialog {
public:
    explicit PrintDialog(QPrinter* printer, QWidget* parent = nullptr);
    void accept() override;

    // Whether the toolkit's Print to File box, its "..." and the Print
    // button were all found and made the program's.
    bool printToFileControlsFound() const { return box_ && browse_ && print_; }

private:
    void chooseOutputFile();
    // Print pressed: to a file, the program's own checks and then the
    // dialog's public accept(); on paper, the toolkit's own way.
    void printPressed();
    // Whether the file gate refuses the output file of Print to File: then
    // said in its words, the box keeping the focus for another name.
    bool outputFileRefused();
    // Whether Print to File is the printer chosen, with a file named.
    bool printsToFile() const;

    QLineEdit* box_ = nullptr;
    QWidget* browse_ = nullptr;
    QPushButton* print_ = nullptr;
};

// Asked by every writer of a print-out at the moment it prints: a printer
// that prints to a file (Print to File) may write that file only when the
// file gate lets it. "" when it may (or prints on paper), else the gate's words.
QString PrinterFileRefusal(const QPrinter& printer);

// Prints by `print` on `printer`. A printer that prints to a file writes a
// new file beside it, never through the name (a link at it switched
// meanwhile leads nowhere), which takes the file's name only once `print`
// returned true, judged again at that moment (UsersFileWrite). Throws
// FileRefused in the gate's words, DbError when the file cannot be written.
bool PrintOnPrinter(QPrinter& printer, const std::function<bool()>& print);

} // namespace korvana
