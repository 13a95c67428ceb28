#pragma once
// The legacy import's key mapping: each legacy key of a run gets one key in the database,
// distinct from the keys there and from the run's other keys.
#include "core/sqltext.h"
#include "dbconv/importvalues.h"
#include <QHash>
#include <QSet>
#include <QString>

namespace LegacyImport {

// One run's keys: legacy key -> key in the database, kept distinct. Maps made on one pool
// of taken keys also keep apart from each other.
class KeyMap {
public:
    KeyMap() : taken_(&own_) {}
    explicit KeyMap(QSet<QString>* pool) : taken_(pool) {}
    KeyMap(const KeyMap&) = delete;
    KeyMap& operator=(const KeyMap&) = delete;
    void setTaken(QSet<QString> taken) { *taken_ = std::move(taken); }
    // Room for that many more legacy keys.
    void reserve(qint64 n)
    {
        map_.reserve(map_.size() + n);
        taken_->reserve(taken_->size() + n);
    }
    // Clear Data keeps the legacy key, otherwise the company code takes its first character's
    // place; a key that is taken already (another company's, or an earlier legacy key's)
    // gets the company code in front of the whole legacy key instead.
    QString map(const QString& comp, bool clearData, const QString& legacy, const char* what,
                const QString& preferred = QString())
    {
        const auto it = map_.constFind(legacy);
        if (it != map_.constEnd()) return it.value();
        if (legacy.isEmpty()) {
            if (clearData) return legacy;
            throw SqlValueError(QStringLiteral("%1: an empty legacy key cannot be re-prefixed").arg(S(what)));
        }
        QString key = !preferred.isEmpty() ? preferred : clearData ? legacy : comp + legacy.mid(1);
        if (taken_->contains(key)) key = comp + legacy;
        for (int n = 2; taken_->contains(key); ++n) key = comp + legacy + QLatin1Char('-') + QString::number(n);
        taken_->insert(key);
        map_.insert(legacy, key);
        return key;
    }
    QString find(const QString& legacy) const { return map_.value(legacy); }
private:
    QHash<QString, QString> map_;
    QSet<QString> own_;
    QSet<QString>* taken_;
};

} // namespace LegacyImport
