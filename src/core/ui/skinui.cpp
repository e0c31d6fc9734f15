/*
 * Turns the skin's stored texts and colours into palettes, fonts and frames, and also paints
 * gradient backgrounds and message lines. ApplySkin walks through a form's widgets and picks an
 * element name for the kinds it knows; dress and setFont then look up keys such as
 * "Text.BackColor" or "Text.FontSize" in the shared Skin() record. A missing key leaves that part
 * of the widget's look unchanged. The gradient functions render an image at the widget's size at
 * the time of the call and install it as the Window brush.
 */
#include "skinui.h"

#include "core/appstate.h"
#include "core/skin.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

namespace korvana {

QColor SkinColour(std::int32_t value, const QWidget* w)
{
    // Unsigned, so that the top bit can be tested and the shifts bring in no sign bits.
    const quint32 v = quint32(value);
    if (v & 0x80000000u) {
        // System colours come from the widget's palette, or from the application's default palette
        // without a widget. For example &H8000000F has the low byte 15 and gives the button face;
        // a number not listed falls back to the window colour.
        const QPalette pal = w ? w->palette() : QPalette();
        switch (v & 0xFFu) {
        case 5: return pal.color(QPalette::Base);        // window background
        case 8: return pal.color(QPalette::Text);        // window text
        case 15: return pal.color(QPalette::Button);     // button face
        case 18: return pal.color(QPalette::ButtonText); // button text
        default: return pal.color(QPalette::Window);
        }
    }
    // Red is in the lowest byte: &H00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

namespace {

// Bit flags that tell dress which parts to apply; All is 1 + 2 + 4 + 8.
enum Prop { BackColor = 1, ForeColor = 2, Appearance = 4, Font = 8, All = 15 };

void setFont(QWidget* w, const QString& el)
{
    const SkinRecord& s = Skin();
    // Starts from the widget's present font, so values the skin does not give stay as they are.
    QFont f = w->font();
    const QString key = el + u'.';
    // Calls the given QFont setter for "True" or "False" in either case of letters; other text,
    // including none, leaves the attribute alone.
    auto flag = [&](const char* p, auto setter) {
        const QString v = s.text(key + QLatin1String(p));
        if (v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            (f.*setter)(true);
        else if (v.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            (f.*setter)(false);
    };
    flag("FontBold", &QFont::setBold);
    bool ok = false;
    const double size = s.text(key + QStringLiteral("FontSize")).toDouble(&ok);
    // Empty or non-numeric text clears ok, and a point size must be above zero for Qt to accept
    // it.
    if (ok && size > 0)
        f.setPointSizeF(size);
    flag("FontItalic", &QFont::setItalic);
    const QString name = s.text(key + QStringLiteral("FontName"));
    if (!name.isEmpty())
        f.setFamily(name);
    flag("FontUnderline", &QFont::setUnderline);
    w->setFont(f);
}

// Applies the parts chosen by props for element el. The caller names the palette roles because
// widgets paint with different ones: a text box fills itself with Base, a push button with Button.
void dress(QWidget* w, const QString& el, int props, QPalette::ColorRole back, QPalette::ColorRole fore)
{
    const SkinRecord& s = Skin();
    const QString key = el + u'.';
    if (props & Appearance) {
        const QString a = s.text(key + QStringLiteral("Appearance"));
        // "0" removes the frame and other non-empty text draws it. Widgets other than line edits
        // and combo boxes ignore this part even when props asks for it.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !a.isEmpty())
            e->setFrame(a != u"0");
        else if (auto* c = qobject_cast<QComboBox*>(w); c && !a.isEmpty())
            c->setFrame(a != u"0");
    }
    QPalette pal = w->palette();
    if ((props & BackColor) && s.colours.contains(key + QStringLiteral("BackColor"))) {
        pal.setColor(back, SkinColour(s.colour(key + QStringLiteral("BackColor")), w));
        // A child widget does not normally fill its Window colour itself, so without this the new
        // colour would not show.
        if (back == QPalette::Window)
            w->setAutoFillBackground(true);
    }
    if ((props & ForeColor) && s.colours.contains(key + QStringLiteral("ForeColor")))
        pal.setColor(fore, SkinColour(s.colour(key + QStringLiteral("ForeColor")), w));
    w->setPalette(pal);
    if (props & Font)
        setFont(w, el);
}

void formColour(QWidget* w)
{
    if (!Skin().colours.contains(QStringLiteral("Form.BackColor")))
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, SkinColour(Skin().colour(QStringLiteral("Form.BackColor")), w));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The gradient as an image `width` wide, rows 0..lastRow painted.
QImage gradient(int width, int height, int top, int formHeight, int lastRow, const QColor& rest)
{
    // An image without width or height is null and cannot be painted on.
    QImage img(qMax(width, 1), qMax(height, 1), QImage::Format_RGB32);
    img.fill(rest);
    QPainter p(&img);
    // lastRow is inclusive, and the second test stops at the image's end, so callers may pass the
    // full height. Rows below lastRow keep the rest colour.
    for (int y = 0; y <= lastRow && y < img.height(); ++y) {
        // The shade follows the row's place in the form, not in the image: row 5 of a box whose
        // top is at 100 gets the colour of form row 105.
        p.setPen(QColor(GradientRed(top + y, formHeight), 255, 255));
        p.drawLine(0, y, img.width() - 1, y);
    }
    return img;
}

void setBackgroundImage(QWidget* w, const QImage& img)
{
    QPalette pal = w->palette();
    pal.setBrush(QPalette::Window, QBrush(img));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

void ApplySkin(QWidget* form)
{
    if (!form || App().stUseSkin == 0)
        return;
    formColour(form);
    // The search is recursive, so widgets inside frames and group boxes are reached too.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QVariant tag = label->property("Tag");
            // An unset Tag, or one other than 1 or 3, selects Label2.
            const QString el = tag.toString() == u"1" ? QStringLiteral("Label1")
                             : tag.toString() == u"3" ? QStringLiteral("Label3")
                                                      : QStringLiteral("Label2");
            dress(label, el, ForeColor | Font, QPalette::Window, QPalette::WindowText);
            label->setAutoFillBackground(false); // labels are drawn transparent
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // An editable combo box holds a line edit of its own, which this search also finds; it
            // is left out here because the combo box is dressed as a whole.
            if (edit->inputMask().isEmpty() && !qobject_cast<QComboBox*>(edit->parentWidget()))
                dress(edit, QStringLiteral("Text"), All, QPalette::Base, QPalette::Text);
        } else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            dress(w, QStringLiteral("Text"), BackColor | ForeColor | Font, QPalette::Base, QPalette::Text);
        } else if (qobject_cast<QComboBox*>(w)) {
            dress(w, QStringLiteral("Combo"), All, QPalette::Base, QPalette::Text);
        } else if (qobject_cast<QCheckBox*>(w)) {
            dress(w, QStringLiteral("Check"), All, QPalette::Window, QPalette::WindowText);
        } else if (qobject_cast<QRadioButton*>(w)) {
            dress(w, QStringLiteral("Option"), All, QPalette::Window, QPalette::WindowText);
        } else if (qobject_cast<QPushButton*>(w)) {
            // ForeColor is not asked for, so the button's text colour stays.
            dress(w, QStringLiteral("Command"), BackColor | Appearance | Font, QPalette::Button, QPalette::ButtonText);
        } else if (qobject_cast<QGroupBox*>(w) || w->metaObject() == &QFrame::staticMetaObject) {
            // The exact class is compared for frames because list views and other scroll areas
            // also derive from QFrame, and a cast would recolour them.
            formColour(w); // frames and picture boxes take the window's colour
        }
    }
}

void PaintFormGradient(QWidget* form, int bottomMargin)
{
    const int h = form->height();
    const int n = h - bottomMargin;
    // A margin larger than the form's height leaves the background untouched.
    if (n < 0)
        return;
    setBackgroundImage(form, gradient(form->width(), h, 0, h, n, form->palette().color(QPalette::Window)));
}

void PaintPictureGradient(QWidget* box, QWidget* parentForm)
{
    // Using the box's offset within the form and the form's height makes the shades meet at the
    // box's edges. mapTo needs parentForm to be an ancestor of box.
    const int top = box->mapTo(parentForm, QPoint(0, 0)).y();
    setBackgroundImage(box, gradient(box->width(), box->height(), top, parentForm->height(), box->height(), Qt::white));
}

void ShowTipMessage(QLabel* label, const QString& text)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(pal);
    QFont f = label->font();
    // The same label may have shown an error before, which sets bold.
    f.setBold(false);
    label->setFont(f);
    label->setText(QStringLiteral("Tip: ") + text);
}

void ShowErrorMessage(QLabel* label, const QString& text)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(pal);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setText(QStringLiteral("Error: ") + text);
}

void MakeWindowTopmost(QWidget* w)
{
    if (!w)
        return;
    // Changing this flag hides a window that is already visible, so the caller has to show it
    // afterwards.
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

} // namespace korvana
