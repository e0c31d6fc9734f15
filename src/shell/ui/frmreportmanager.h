#pragma once
// "Report Manager": edits the saved layout of one field or text object at a
// time (place, size, visibility, font) and shows a rough map of a section.
// Opened by the report viewer; its results are the settings it saves.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvana {

class Report;
class ReportSection;

class frmReportManager : public QDialog {
    Q_OBJECT
public:
    explicit frmReportManager(QWidget* parent = nullptr);

    // Set by the viewer before showing: the report file's name and the open report.
    QString m_Report;
    Report* Rpt = nullptr;

    // The window's handlers (the combo boxes call the first two when the user picks an item).
    void txtSection_Click();
    void txtField_Click();
    void cmdFont_Click();
    void cmdSave_Click();

    // Twips on this window's screen (the layout's unit) and back.
    double twipsPerPixel() const;
    static constexpr int kPreviewTop = 1700; // twips: where the section map starts

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    QLabel* previewLabel(const QString& objectName) const;
    QString key(const QString& object, const QString& property) const;
    int px(double twips) const;

    bool loaded_ = false;
    ReportSection* section_ = nullptr; // the section chosen last
    QStringList labelNames_;

    QComboBox* txtSection;
    QComboBox* txtField;
    QLineEdit* txtLeft;
    QLineEdit* txtTop;
    QLineEdit* txtHeight;
    QLineEdit* txtWidth;
    QCheckBox* chkVisible;
    QPushButton* cmdSave;
    QPushButton* cmdFont;
    QFrame* linDivider;
};

} // namespace korvana
