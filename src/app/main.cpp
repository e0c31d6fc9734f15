#include "core/commands.h"
#include "platform/db/dataenvironment.h"
#include "posting/postingcommands.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvana"));
    korvana::RegisterCoreCommands();
    korvana::RegisterPostingCommands();

    QMainWindow w;
    w.setObjectName(QStringLiteral("frmMain"));
    w.setWindowTitle(QStringLiteral("Korvana"));
    auto* label = new QLabel(QStringLiteral("Korvana"), &w);
    label->setAlignment(Qt::AlignCenter);
    w.setCentralWidget(label);
    w.statusBar()->showMessage(QStringLiteral("Ready"));
    w.resize(1024, 700);
    w.show();
    const int rc = app.exec();
    korvana::DataEnv().closeCompany();
    return rc;
}
