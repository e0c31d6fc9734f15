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
};

// The chosen file's full path, or "" when the dialog was cancelled. The
// dialog tells the files it lists by their names and reads none of them.
QString ChooseFile(const FileDialogRequest& r, QWidget* parent = nullptr);

// Tests: answer every file dialog with `r` (nullptr: show dialogs again).
void SetFileDialogResponder(std::function<QString(const FileDialogRequest&)> r);

} // namespace korvana
