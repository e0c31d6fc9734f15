#pragma once
// The colour and font dialogs of the setup dialogs, answerable by tests
// instead of shown (the file dialog is core/ui/filedialogs.h), and the filter
// of the picture dialog.
#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace korvana {

// Opens on `initial`; the chosen colour, or nothing when cancelled.
std::optional<QColor> ChooseColour(const QColor& initial, QWidget* parent = nullptr);
// Opens on `initial`; the chosen font, or nothing when cancelled.
std::optional<QFont> ChooseFont(const QFont& initial, QWidget* parent = nullptr);

// Tests: answer the dialogs with `r` (nullptr: show them again).
void SetColourDialogResponder(std::function<std::optional<QColor>(const QColor& initial)> r);
void SetFontDialogResponder(std::function<std::optional<QFont>(const QFont& initial)> r);

// The filter of the background-picture dialog: the picture files the
// program can show.
QString PictureFileFilter();

} // namespace korvana
