#pragma once

#include "framework/ui/TfrmDataDtl.h"

#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;

// "Data Level Akses": the user levels and, below the detail, the grid of the selected level's
// rights per menu entry. The grid is read-only until "Setting Hak Akses" switches editing on;
// then a click flips a right, a double click flips a whole row and a click on a right's title
// sets that right for every menu entry. Changes reach a user at his next login.
class TfrmDataUserLevel : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataUserLevel(QWidget* parent = nullptr);

    // The selected level (0 while none is saved and selected).
    int CurrentLevel() const;
    bool RightsEditing() const { return m_rightsEditing; }
    // Re-reads the rights grid of the selected level.
    void LoadRights();

    // The rights grid and its switch.
    QLabel* lblHak = nullptr;
    TKwDBGrid* dbgHak = nullptr;
    TKwDataset* qryHak = nullptr;
    QPushButton* btnSettingHak = nullptr;
    QAction* _SettingHak = nullptr;
    QLineEdit* edtNama = nullptr;

    // The grid's actions (a click, a double click, a click on a title).
    void ClickRight(int row, int gridColumn);
    void FlipRow(int row);
    void ClickTitle(int gridColumn);
    void SettingHakExecute();

protected:
    void BeforePost() override;
    void PostExecute() override;
    void EditExecute() override;
    void DeleteExecute() override;
    void UpdateActions() override;
    void ListStateChanged(TKwDataset::State state) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildRights();
    void levelChanged();
    void setRightsEditing(bool on);
    QString rightColumnAt(int gridColumn) const;
    int menuAt(int row) const;

    bool m_rightsEditing = false;
    int m_shownLevel = -1;
    QVector<bool> m_columnSwitch; // per right: the value the next title click writes is its flip
};
