#pragma once
// The modal date picker. The caller puts its field's date text in HandOverText and shows
// it: it opens at that date (at the server's date when the text is empty or no date); a
// pick puts the date back into HandOverText as dd-MM-yyyy and closes; Cancel or closing
// the window leaves HandOverText as it was.
#include <QDate>
#include <QDialog>
#include <memory>
class QLineEdit;
namespace Ui { class CalendarFrm; }

class CalendarFrm : public QDialog {
    Q_OBJECT
public:
    explicit CalendarFrm(QWidget* parent = nullptr);
    ~CalendarFrm() override;
    // The date the calendar shows.
    QDate shownDate() const;
    // Picks a date: HandOverText takes it and the window closes (accepted).
    void pick(const QDate& date);
    // The opening date for a hand-over text.
    static QDate openingDate(const QString& handOver);
private:
    std::unique_ptr<Ui::CalendarFrm> ui;
};

// The calendar protocol on a date box: its text goes to HandOverText, the calendar is shown
// through ShowModal and HandOverText comes back into the box (then emptied). True when a date
// was picked.
bool PickDateInto(QLineEdit* box);
