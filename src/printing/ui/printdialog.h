#pragma once
// The print dialog of every print-out the user chooses a printer for. It is
// the toolkit's own, with its Print to File made the program's: the "..."
// button opens the program's file chooser (core/ui/filedialogs.h, which
// reads no file it lists), the output file box completes no names (the
// toolkit's completion reads every file it lists to tell its type, and a
// handle of this process closed on the open company's file drops the
// engine's locks on it), and the file named passes the file gate
// (platform/db/filegate.h) before the dialog's own question of replacing it.
#include <QPrintDialog>

class QPrinter;

namespace korvana {

class PrintDialog : public QPrintDialog {
public:
    explicit PrintDialog(QPrinter* printer, QWidget* parent = nullptr);
    void accept() override;

private:
    void chooseOutputFile();
    // Whether the file gate refuses the output file of Print to File: then
    // said in its words, the box keeping the focus for another name.
    bool outputFileRefused();
};

// Asked by every writer of a print-out at the moment it prints: a printer
// that prints to a file (Print to File) may write that file only when the
// file gate lets it. "" when it may (or prints on paper), else the gate's words.
QString PrinterFileRefusal(const QPrinter& printer);

} // namespace korvana
