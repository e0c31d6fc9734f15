#pragma once
// The windows of later subsystems, as the main window opens them. The main
// window's library cannot name those windows, so each subsystem registers an
// opener under the window's name (frmTrialBalance, frmVoucher, ...) when the
// program starts; the menu entries and toolbar buttons that open a window
// stay disabled until its opener is there, so nothing pretends to work.
//
// `arg` carries what the main window sets on the window before showing it:
// VType for frmVoucher, FlagModify 0 for the entry forms, CanModify -1 for
// frmListLedger, IsPunjab ("Punjab" or "") for frmVat24; otherwise it is null.
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace korvana {

using WindowOpener = std::function<void(QWidget* parent, const QVariant& arg)>;

// Registers (or, with an empty opener, removes) the opener of a window.
void RegisterWindowOpener(const QString& window, WindowOpener opener);
bool HasWindowOpener(const QString& window);
// Opens the window through its opener; false when none is registered.
bool OpenRegisteredWindow(const QString& window, QWidget* parent, const QVariant& arg = {});

// Called after every registration, so an open main window can enable its entries.
void SetWindowOpenersChangedHook(std::function<void()> hook);

} // namespace korvana
