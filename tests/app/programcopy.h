#pragma once
// What the tests' copies of the program (held_dialogs_child, booksrefused_x)
// share: the program's windows and printers set up as its main() sets them,
// the company opened in its main window as the company list opens it, saves
// that say when they are kept, and a report shown in the viewer. Each says
// what it did on a line of its standard output.
#include <QByteArray>
#include <QString>

namespace korvana {
class frmMain;
}

namespace korvana::testing {

// Prints `what` on a line of its own, at once.
void Say(const QByteArray& what);
// The program's commands, long work window, report engine, printers,
// viewer and windows, and the party list's layout in Reports/.
void SetUpProgramCopy();
// Shows `window` and opens the company file `file` of the Data folder in it;
// false, saying "refused <why>", when it cannot be opened.
bool OpenCompanyIn(frmMain& window, const QString& file);
// Saves `n` areas, one document each, saying "saved <count>" after each one
// kept ("refused <why>" otherwise); `saved` counts them.
void SaveAreas(int n, int& saved);
// The party list in the report viewer, as a print routine shows it.
void PreviewPartyList();

} // namespace korvana::testing
