/*
 * Lets the return tests run a report's preparation and print step without laying out a page.
 * WindowState builds the window's filters from the catalogue, Args turns that state into what a
 * preparation takes, and RecordingEngine keeps what each run was asked to print. A test gives the
 * state and the engine to RunPrintStep, or calls a preparation directly with Args.
 */
#pragma once
// What the return tests share: a recording report engine and the window's state.
#include "reports/window/catalogue.h"
#include "reports/window/filtermodel.h"
#include "reports/window/printstep.h"
#include <QFileInfo>

inline QString S(const char* t) { return QString::fromUtf8(t); }

class RecordingEngine : public ReportTarget {
public:
    struct Run { QString file, formula; QStringList params; };
    void setReportFileName(const QString& f) override { file_ = f; }
    QString reportFileName() const override { return file_; }
    void setSelectionFormula(const QString& f) override { formula_ = f; }
    QString selectionFormula() const override { return formula_; }
    void setWindowTitle(const QString& t) override { title_ = t; }
    QString windowTitle() const override { return title_; }
    void setConnect(const QString&) override {}
    // Slots may be set in any order: setting slot 3 first pads 0 to 2 with null strings. The list
    // carries over from run to run, and each Run takes a copy.
    void setParameterField(int slot, const QString& text) override
    {
        while (params.size() <= slot) params << QString();
        params[slot] = text;
    }
    QString parameterField(int slot) const override { return params.value(slot); }
    bool templateExists(const QString&) const override { return true; }
    bool run() override
    {
        runs << Run{QFileInfo(file_).fileName(), formula_, params};
        return true;
    }
    QStringList params;
    QList<Run> runs;
private:
    QString file_, formula_, title_;
};

// The report window's state for the file, with values chosen per list category.
inline ReportWindowState WindowState(const QString& file, const QString& from, const QString& to,
                                     const QVector<QStringList>& chosen = {})
{
    ReportWindowState st;
    st.reportFile = file;
    st.caption = S("Returns - Alpha");
    st.dateFrom = from;
    st.dateTo = to;
    st.model = LoadFilterModel(FindReportSetup(file), file);
    // Lists beyond the model's categories are dropped; categories without a list stay as loaded.
    for (int k = 0; k < chosen.size() && k < st.model.SelectedItems.size(); ++k)
        SetCategoryValues(st.model.SelectedItems[k], chosen[k], st.model.ListRowCount);
    st.ticked.fill(true);
    st.shown.fill(true);
    return st;
}

// The result points at st, so st must outlive it. A date not in dd-MM-yyyy form becomes an invalid
// QDate.
inline PreparationArgs Args(ReportWindowState& st, ReportTarget* eng = nullptr)
{
    PreparationArgs a;
    a.dateFrom = QDate::fromString(st.dateFrom, S("dd-MM-yyyy"));
    a.dateTo = QDate::fromString(st.dateTo, S("dd-MM-yyyy"));
    const auto& sel = st.model.SelectedItems;
    a.company = sel.isEmpty() || sel[0].isEmpty() ? QString() : sel[0][0];
    a.state = &st;
    a.engine = eng;
    return a;
}
