// Pagination: bands in order, page headers and footers on every page, group totals.
#include "core/db.h"
#include "reports/engine/engine.h"
#include <gtest/gtest.h>

namespace {

// A5 portrait, 210 mm high: 10 mm margins, 10 mm page header, 10 mm page footer, so
// 170 mm of body; a group header takes 10 mm and a record 10 mm.
const char* kTemplate = R"({
  "report": "T.rpt", "title": "T",
  "page": { "size": "A5", "margins": [10, 10, 10, 10] },
  "data": { "from": { "table": "X", "alias": "x" },
            "fields": [ { "name": "X.Grp", "column": "x.Grp" }, { "name": "X.Id", "column": "x.Id" },
                        { "name": "X.Amt", "column": "x.Amt", "type": "money" } ] },
  "groups": [ { "field": "X.Grp",
                "header": { "height": 10, "items": [ { "type": "text", "text": "GH" }, { "type": "field", "field": "X.Grp" } ] },
                "footer": { "height": 10, "items": [ { "type": "text", "text": "GF" }, { "type": "total", "field": "X.Amt" },
                                                     { "type": "total", "func": "count", "field": "X.Id" } ] } } ],
  "bands": {
    "reportHeader": { "height": 20, "items": [ { "type": "text", "text": "RH" } ] },
    "pageHeader": { "height": 10, "items": [ { "type": "text", "text": "PH" } ] },
    "detail": { "height": 10, "items": [ { "type": "field", "field": "X.Id" } ] },
    "reportFooter": { "height": 10, "items": [ { "type": "text", "text": "RF" }, { "type": "total", "field": "X.Amt" } ] },
    "pageFooter": { "height": 10, "items": [ { "type": "special", "value": "pageOfPages", "text": "%1/%2" } ] }
  } })";

TEST(ReportLayout, PagesCarryTheirHeadersFootersAndGroupTotals)
{
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(ParseReportTemplate(QByteArray(kTemplate), QStringLiteral("T.json"), &t, &err)) << err.toStdString();
    Recordset rows;
    rows.setColumns({QStringLiteral("f0"), QStringLiteral("f1"), QStringLiteral("f2")});
    // Group A: 13 records of 1.10, group B: 2 records of 2.25.
    for (int i = 0; i < 13; ++i) rows.addRow({QStringLiteral("A"), QStringLiteral("A%1").arg(i), QStringLiteral("1.10")});
    rows.addRow({QStringLiteral("B"), QStringLiteral("B0"), QStringLiteral("2.25")});
    rows.addRow({QStringLiteral("B"), QStringLiteral("B1"), QStringLiteral("2.25")});
    const LaidReport r = LayoutReport(t, rows, LayoutInput{});
    ASSERT_EQ(r.pages.size(), 2);
    // Page 1: RH 10-30, PH 30-40, GH A 40-50, 13 records 50-180, GF A 180-190 (the footer's top).
    QStringList expected = {QStringLiteral("RH"), QStringLiteral("PH"), QStringLiteral("GH"), QStringLiteral("A")};
    for (int i = 0; i < 13; ++i) expected << QStringLiteral("A%1").arg(i);
    expected << QStringLiteral("GF") << QStringLiteral("14.30") << QStringLiteral("13") << QStringLiteral("1/2");
    EXPECT_EQ(r.pageTexts(0), expected);
    // Page 2: group B would not fit below group A's footer.
    EXPECT_EQ(r.pageTexts(1), (QStringList{QStringLiteral("PH"), QStringLiteral("GH"), QStringLiteral("B"), QStringLiteral("B0"),
                                           QStringLiteral("B1"), QStringLiteral("GF"), QStringLiteral("4.50"), QStringLiteral("2"),
                                           QStringLiteral("RF"), QStringLiteral("18.80"), QStringLiteral("2/2")}));
    // Every item lies within the page.
    for (const LaidPage& p : r.pages)
        for (const LaidItem& it : p.items) EXPECT_LE(it.rect.top(), 210.0 - 10.0);
}

TEST(ReportLayout, AGroupHeaderThatWouldEndAPageMovesToTheNext)
{
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(ParseReportTemplate(QByteArray(kTemplate), QStringLiteral("T.json"), &t, &err)) << err.toStdString();
    Recordset rows;
    rows.setColumns({QStringLiteral("f0"), QStringLiteral("f1"), QStringLiteral("f2")});
    // Group A ends at 180 mm: B's header would fit in the last 10 mm, its first record not.
    for (int i = 0; i < 12; ++i) rows.addRow({QStringLiteral("A"), QStringLiteral("A%1").arg(i), QStringLiteral("1")});
    rows.addRow({QStringLiteral("B"), QStringLiteral("B0"), QStringLiteral("1")});
    const LaidReport r = LayoutReport(t, rows, LayoutInput{});
    ASSERT_EQ(r.pages.size(), 2);
    EXPECT_FALSE(r.pageTexts(0).contains(QStringLiteral("B")));
    EXPECT_EQ(r.pageTexts(1).mid(0, 4), (QStringList{QStringLiteral("PH"), QStringLiteral("GH"), QStringLiteral("B"), QStringLiteral("B0")}));
}

TEST(ReportLayout, ComputedFieldsAddAndTakeAwayExactly)
{
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(ParseReportTemplate(R"({
  "report": "T.rpt", "title": "T",
  "data": { "from": { "table": "X", "alias": "x" },
            "fields": [ { "name": "X.Id", "column": "x.Id" },
                        { "name": "X.Amt", "column": "x.Amt", "type": "money" },
                        { "name": "X.Int", "column": "x.Int", "type": "money" },
                        { "name": "X.Disc", "column": "x.Disc", "type": "money" },
                        { "name": "X.Net", "compute": "X.Amt + X.Int - X.Disc" },
                        { "name": "X.Less", "compute": " - X.Disc", "type": "number" },
                        { "name": "X.Twice", "compute": "X.Net+X.Net" } ] },
  "bands": {
    "detail": { "height": 5, "items": [ { "type": "field", "field": "X.Id" }, { "type": "field", "field": "X.Net" },
                                        { "type": "field", "field": "X.Less", "format": "rate" },
                                        { "type": "field", "field": "X.Twice" } ] },
    "reportFooter": { "height": 5, "items": [ { "type": "total", "field": "X.Net" }, { "type": "total", "func": "count", "field": "X.Net" },
                                              { "type": "total", "field": "X.Twice" } ] } } })",
                                    QStringLiteral("T.json"), &t, &err))
        << err.toStdString();
    Recordset rows;
    rows.setColumns({QStringLiteral("f0"), QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3")});
    rows.addRow({QStringLiteral("A"), QStringLiteral("100.0050"), QStringLiteral("0.0025"), QStringLiteral("0.0025")});
    rows.addRow({QStringLiteral("B"), QVariant(), QStringLiteral("1.10"), QStringLiteral("3.35")});  // no amount stored: 0
    rows.addRow({QStringLiteral("C"), QStringLiteral("0.0001"), QVariant(), QVariant()});
    const LaidReport r = LayoutReport(t, rows, LayoutInput{});
    ASSERT_EQ(r.pages.size(), 1);
    EXPECT_EQ(r.pageTexts(0), (QStringList{QStringLiteral("A"), QStringLiteral("100.01"), QStringLiteral("-0.0025"), QStringLiteral("200.01"),
                                           QStringLiteral("B"), QStringLiteral("-2.25"), QStringLiteral("-3.3500"), QStringLiteral("-4.50"),
                                           QStringLiteral("C"), QStringLiteral("0.00"), QStringLiteral("0.0000"), QStringLiteral("0.00"),
                                           QStringLiteral("97.76"), QStringLiteral("3"), QStringLiteral("195.51")}));
}

} // namespace
