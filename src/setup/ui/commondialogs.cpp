/*
 * Shows the modal colour and font pickers and returns the choice, or nothing when the user
 * cancels. A responder installed through one of the setters takes the dialog's place and its
 * answer is returned unchanged; an empty one brings the dialog back.
 */
#include "commondialogs.h"

#include <QColorDialog>
#include <QFontDialog>

namespace korvana {

namespace {
// A static inside the function is built on first use, and setter and picker share it.
std::function<std::optional<QColor>(const QColor&)>& colourResponder()
{
    static std::function<std::optional<QColor>(const QColor&)> r;
    return r;
}
std::function<std::optional<QFont>(const QFont&)>& fontResponder()
{
    static std::function<std::optional<QFont>(const QFont&)> r;
    return r;
}
} // namespace

std::optional<QColor> ChooseColour(const QColor& initial, QWidget* parent)
{
    if (colourResponder())
        return colourResponder()(initial);
    QColorDialog dlg(initial, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedColor();
}

std::optional<QFont> ChooseFont(const QFont& initial, QWidget* parent)
{
    if (fontResponder())
        return fontResponder()(initial);
    QFontDialog dlg(initial, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedFont();
}

void SetColourDialogResponder(std::function<std::optional<QColor>(const QColor&)> r) { colourResponder() = std::move(r); }
void SetFontDialogResponder(std::function<std::optional<QFont>(const QFont&)> r) { fontResponder() = std::move(r); }

QString PictureFileFilter()
{
    // Extensions stand in both letter cases because pattern matching can be case-sensitive, as on
    // Linux.
    return QStringLiteral("Pictures (*.bmp *.dib *.jpg *.jpeg *.gif *.png *.BMP *.JPG *.JPEG *.GIF *.PNG)");
}

} // namespace korvana
