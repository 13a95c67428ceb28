#pragma once
// The search-and-pick window: it lists the rows of its request's mode and parameters; a
// pick closes it with the key of the row (picked()).
#include "lookup/popup.h"
#include <QDialog>
#include <memory>

namespace Ui { class PopupFrm; }

class PopupFrm : public QDialog {
    Q_OBJECT
public:
    explicit PopupFrm(const LookupRequest& request, QWidget* parent = nullptr);
    ~PopupFrm() override;
    // Runs the mode query of the current state (the window's BuildLookupQuery).
    void BuildLookupQuery();
    const LookupPaging& paging() const { return paging_; }
    const LookupResult& result() const { return result_; }
    // Picks a row of the result (the window's Pick); false when there is none.
    bool pickRow(int row);
    // Takes the key as the pick and closes.
    void pick(const QString& key);
    const LookupRequest& request() const { return request_; }
    // The key of the row picked; empty while none is.
    const QString& picked() const { return picked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void BindLookupGrid();
    void LayoutLookupGrid(const LookupMode& m);
    void sizeColumns();
    void showControls(const LookupMode& m);
    std::unique_ptr<Ui::PopupFrm> ui;
    LookupRequest request_;           // mode and parameters; the window fills in the rest
    QString picked_;
    LookupPaging paging_;
    LookupResult result_;
    LookupPageState page_;            // the page on screen, for Next and Prev
    LookupTurn turn_ = LookupTurn::Fresh;
    bool noRows_ = false;
    bool loading_ = true;
    QString laidOutMode_;
};

// Opens the lookup window modally for the request (mode, param1, param2 as the mode reads
// them) and returns the key picked, empty when it was closed.
QString PickFromLookup(QWidget* parent, const LookupRequest& request);
QString PickFromLookup(QWidget* parent, const QString& mode);
