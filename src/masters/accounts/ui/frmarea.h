#pragma once
// The area browser (frmArea, caption "Area"): the area tree one level at a
// time in one list, countries, the states of a country, the districts of a
// state or the cities of a district. Enter or a double click opens an item,
// Backspace goes back up; the list's pop-up menu (right button, the menu key
// or Shift+F10) switches the view, adds items and changes their names, and
// the buttons under the list do the same, each by the key on its face. A
// city's name and pin are taken by the small dialog frmCity.
#include "masters/accounts/areas.h"

#include <QDialog>
#include <cstdint>
#include <optional>

class QAbstractItemView;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTreeView;

namespace korvana {

class EnterOrder;

class frmArea : public QDialog {
    Q_OBJECT
public:
    explicit frmArea(QWidget* parent = nullptr);

    // What frmCity is given and gives back.
    QString mCityName;
    std::int32_t mPinCode = 0;
    bool DoneFlag = false;

    enum class View { Icon, SmallIcon, List, Detail };
    void setView(View v);
    View view() const { return view_; }
    // The list as it is shown now (the icon list or the detail rows).
    QAbstractItemView* listView() const;
    QMenu* popupMenu() const { return mnuPopUp; }
    AreaLevel level() const { return level_; }

    void ShowCountryLevel();
    void ShowStateLevel(std::int32_t countryId);
    void ShowDistrictLevel(std::int32_t stateId);
    void ShowCityLevel(std::int32_t districtId);
    // The selected item's id; -1 when nothing is selected.
    std::int32_t GetSelectedAreaId() const;
    // The selected item's text; "" when nothing is selected.
    QString GetSelectedAreaText() const;
    void OpenSelectedArea();
    void GoUpAreaLevel();
    void StartAreaLabelEdit();

    void mnuAddCountry_Click();
    void mnuAddState_Click();
    void mnuAddDistrict_Click();
    void mnuEditLevel_Click(); // Edit Country, Edit State, Edit District
    void mnuAddCity_Click();
    void mnuEditCity_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildMenu();
    static int levelIndex(AreaLevel level);
    // Add and Edit of the level shown (the buttons').
    void addAtLevel();
    void editAtLevel();
    void showLevel(AreaLevel level, std::int32_t parentId);
    void setSecondTitle();
    void addItem(AreaLevel level, std::int32_t id, const QString& name, const QString& pin, bool withPin);
    void selectRow(int row);
    void addPlaceholder(AreaLevel level);
    void showPopup(const QPoint& globalPos);
    // The end of a label edit: the stored rename, false to keep the old text.
    bool AfterLabelEdit(const QModelIndex& index, const QString& text);

    AreaLevel level_ = AreaLevel::Countries;
    std::int32_t countryId_ = 0, stateId_ = 0, districtId_ = 0;
    bool pendingEdit_ = false;
    View view_ = View::Detail;

    QStandardItemModel* model_;
    QStackedWidget* lvArea;
    QListView* icons_;
    QTreeView* details_;
    QMenu* mnuPopUp;
    QMenu* mnuView;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdBack;
    QPushButton* cmdView;
    QMenu* mnuCountry;
    QMenu* mnuState;
    QMenu* mnuDistrict;
    QMenu* mnuCity;
};

// The city's name and pin, given and taken back through the members of the
// frmArea that opens it. OK refuses an empty name ("Enter Name") and a pin
// that is not a number ("Enter Numeric Pin Code"); Esc is Cancel.
class frmCity : public QDialog {
    Q_OBJECT
public:
    explicit frmCity(frmArea& area);
    void cmdOK_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override; // any other way out is Cancel

private:
    frmArea& area_;
    QLineEdit* txtName;
    QLineEdit* txtPin;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
    EnterOrder* enter_;
};

// The pin as the city dialog reads it: a number, rounded to a whole number
// with halves to the even neighbour; nothing for a text that is not a number
// or lies outside 32 bits.
std::optional<std::int32_t> ReadPinCode(const QString& text);

// Shows the browser modally.
void ShowAreaBrowser(QWidget* parent);

} // namespace korvana
