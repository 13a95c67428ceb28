#pragma once
// The referrer list of the customer screen: a working copy of the customer's RefererMast
// rows that only the customer save writes back.
#include <QString>
#include <QStringList>
#include <QVector>

// One referrer: 15 texts in the order of RefererColumns().
using ReferrerEntry = QStringList;

class ReferrerList {
public:
    const QVector<ReferrerEntry>& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    // The selected entry, or -1.
    int selected() const { return selected_; }
    void select(int row) { selected_ = (row >= 0 && row < count()) ? row : -1; }
    void unselect() { selected_ = -1; }
    void clear() { entries_.clear(); selected_ = -1; }
    void setEntries(QVector<ReferrerEntry> e) { entries_ = std::move(e); selected_ = -1; }

    // Add/Edit: refuses an empty name ("Referrer Name is require"; the fields are left as
    // they are). Otherwise an empty income becomes "0" in the fields, the selected entry is
    // overwritten (or one is appended) and the selection is dropped. Returns the refusal
    // text or empty.
    QString addOrEdit(ReferrerEntry& fields);
    // Removes the selected entry; false (nothing removed) when none is selected.
    bool removeSelected();

    static QString removeQuestion(const QString& name);

private:
    QVector<ReferrerEntry> entries_;
    int selected_ = -1;
};

// The RefererMast rows of a customer ordered by RefererName (null as ""). Throws DbError.
QVector<ReferrerEntry> ReadReferrers(const QString& custId);
