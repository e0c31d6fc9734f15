#pragma once
// The skin editor (frmSkin, "Configure Skin"): pick an element (the window or
// a kind of control), change its back colour, text colour, font or
// appearance; each change shows on the element's sample at once and is
// stored at once as the element's skin key. Closing reloads the skin, so
// windows opened afterwards show it.
#include <QDialog>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace korvana {

class frmSkin : public QDialog {
    Q_OBJECT
public:
    explicit frmSkin(QWidget* parent = nullptr);

    // The list's entries and the key prefix of each, in list order.
    struct Element {
        const char* entry;  // "TextBox"
        const char* prefix; // "Text"
        const char* sample; // "stText"; "" for the window itself
    };
    static const std::vector<Element>& elements();

    void done(int r) override;

private:
    int selected() const;
    QWidget* sample(int element) const;
    void elementChosen();
    void changeColour(bool back);
    void changeFont();
    void changeAppearance(int appearance);
    // Stores (key, text) pairs in one go; a failure is shown and false returned.
    bool store(const std::vector<std::pair<QString, QString>>& values);

    QListWidget* lstOption;
    QRadioButton* Opn3D;
    QRadioButton* OpnFlat;
    std::vector<QWidget*> samples_;
};

// Shows the skin editor modally (the Setup menu's "Configure Skin").
void ShowSkinEditor(QWidget* parent);

} // namespace korvana
