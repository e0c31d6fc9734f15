#pragma once
// The look helpers of the windows: the optional skin applied to a window, the
// white-to-light-cyan background gradient of the company windows, and the
// blue "Tip: " and red "Error: " message lines, and a window kept above the others.
#include <QColor>
#include <QString>
#include <cstdint>

class QLabel;
class QWidget;

namespace korvana {

// Dresses `form` and its labels, text boxes, combo boxes, option buttons,
// check boxes, command buttons, frames and picture boxes from the skin while
// stUseSkin is on; grids, list views, masked boxes and date pickers keep
// their look. A value that does not apply is skipped.
void ApplySkin(QWidget* form);

// A stored colour (&H00BBGGRR, or a system colour &H800000nn) as a QColor.
QColor SkinColour(std::int32_t value, const QWidget* w = nullptr);

// Paints the gradient on `form` as its background, leaving `bottomMargin`
// pixel rows at the bottom unpainted.
void PaintFormGradient(QWidget* form, int bottomMargin);
// Paints `box` so that it continues the gradient of `parentForm` behind it.
void PaintPictureGradient(QWidget* box, QWidget* parentForm);

void ShowTipMessage(QLabel* label, const QString& text);
void ShowErrorMessage(QLabel* label, const QString& text);

// Keeps `w` above every other window once it is shown (by the caller: a
// window of the program's own accord through platform/ui/ownaccord.h, so
// that it takes no keyboard from another program).
void MakeWindowTopmost(QWidget* w);

} // namespace korvana
