#pragma once
// The search-and-pick window. The caller sets PopupMode (and PopupParam1/2), empties
// HandOverText and shows it through ShowModal; a pick leaves the key in HandOverText.
#include "lookup/popup.h"
#include <QDialog>
#include <memory>

namespace Ui { class PopupFrm; }

class PopupFrm : public QDialog {
    Q_OBJECT
public:
    explicit PopupFrm(QWidget* parent = nullptr);
    ~PopupFrm() override;
    // Runs the mode query of the current state (the window's BuildLookupQuery).
    void BuildLookupQuery();
    const LookupPaging& paging() const { return paging_; }
    const LookupResult& result() const { return result_; }
    // Picks a row of the result (the window's Pick); false when there is none.
    bool pickRow(int row);
    Ui::PopupFrm* ui() const { return ui_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void BindLookupGrid();
    void LayoutLookupGrid(const LookupMode& m);
    void sizeColumns();
    void showControls(const LookupMode& m);
    std::unique_ptr<Ui::PopupFrm> ui_;
    LookupPaging paging_;
    LookupResult result_;
    LookupPageState page_;            // the page on screen, for Next and Prev
    LookupTurn turn_ = LookupTurn::Fresh;
    bool noRows_ = false;
    bool loading_ = true;
    QString laidOutMode_;
};

// Opens the lookup window modally in the mode, after clearing HandOverText, and returns
// the row picked (empty when it was closed); HandOverText keeps the pick. The callers set
// PopupParam1 and PopupParam2 as the mode reads them.
QString PickFromLookup(QWidget* parent, const QString& mode);
