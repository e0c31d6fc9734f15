#pragma once
// The file dialogs of the core's windows, answerable by tests instead of shown.
#include <QString>
#include <functional>

class QWidget;

namespace korvana {

struct FileDialogRequest {
    QString title;
    QString folder;        // initial folder
    QString filter;        // e.g. "*.sdb"
    QString defaultSuffix; // added when the typed name has none
    bool save = false;     // a save dialog, else an open dialog
    // A save dialog asks before a file of the name chosen is replaced;
    // false where the caller asks itself (the print dialog does).
    bool askBeforeReplacing = true;
};

// The chosen file's full path, or "" when the dialog was cancelled. The
// dialog tells the files it lists by their names and reads none of them.
// A file chosen goes through the file gate first (platform/db/filegate.h:
// to be written in a save dialog, read in an open one), before any question
// of replacing it: a refused file is told in the gate's words, and the
// dialog stays for another choice.
QString ChooseFile(const FileDialogRequest& r, QWidget* parent = nullptr);

// Tests: answer every file dialog with `r` (nullptr: show dialogs again).
// The answer is handed back as it is: the writers and readers ask the
// gate again themselves.
void SetFileDialogResponder(std::function<QString(const FileDialogRequest&)> r);

} // namespace korvana
