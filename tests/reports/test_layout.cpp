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

// Walks one template through a full page break. The 15 records need a group header and footer
// twice, so the second group has to open on a new page, and the expected lists fix the exact order
// of the texts, not just their presence.
TEST(ReportLayout, PagesCarryTheirHeadersFootersAndGroupTotals)
{
    // The template, the message and the rows are built afresh in each test of this kind, so no
    // test depends on what another one parsed.
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(ParseReportTemplate(QByteArray(kTemplate), QStringLiteral("T.json"), &t, &err)) << err.toStdString();
    Recordset rows;
    // The columns f0, f1 and f2 stand for the template's fields in the order they are declared:
    // group, id and amount. Reordering the fields in the template means reordering the values in
    // the rows below.
    rows.setColumns({QStringLiteral("f0"), QStringLiteral("f1"), QStringLiteral("f2")});
    // Group A: 13 records of 1.10, group B: 2 records of 2.25.
    for (int i = 0; i < 13; ++i) rows.addRow({QStringLiteral("A"), QStringLiteral("A%1").arg(i), QStringLiteral("1.10")});
    // The group value changes here, which closes group A and starts the count and the sum again
    // for B: 2 records and 4.50 on page two, while the report footer goes on to 14.30 + 4.50 =
    // 18.80.
    rows.addRow({QStringLiteral("B"), QStringLiteral("B0"), QStringLiteral("2.25")});
    rows.addRow({QStringLiteral("B"), QStringLiteral("B1"), QStringLiteral("2.25")});
    const LaidReport r = LayoutReport(t, rows, LayoutInput{});
    // A fatal check, since the texts of pages 0 and 1 are read by index further down.
    ASSERT_EQ(r.pages.size(), 2);
    // Page 1: RH 10-30, PH 30-40, GH A 40-50, 13 records 50-180, GF A 180-190 (the footer's top).
    QStringList expected = {QStringLiteral("RH"), QStringLiteral("PH"), QStringLiteral("GH"), QStringLiteral("A")};
    for (int i = 0; i < 13; ++i) expected << QStringLiteral("A%1").arg(i);
    // Group A's footer gives 13 x 1.10 = 14.30 and the count 13. The page footer comes last, and
    // its "1/2" already knows the total of pages, though page two is laid after page one.
    expected << QStringLiteral("GF") << QStringLiteral("14.30") << QStringLiteral("13") << QStringLiteral("1/2");
    // The report header is on page one alone, before the page header. Page two therefore starts
    // with PH, and has no RH in its list.
    EXPECT_EQ(r.pageTexts(0), expected);
    // Page 2: group B would not fit below group A's footer.
    EXPECT_EQ(r.pageTexts(1), (QStringList{QStringLiteral("PH"), QStringLiteral("GH"), QStringLiteral("B"), QStringLiteral("B0"),
                                           QStringLiteral("B1"), QStringLiteral("GF"), QStringLiteral("4.50"), QStringLiteral("2"),
                                           QStringLiteral("RF"), QStringLiteral("18.80"), QStringLiteral("2/2")}));
    // Every item lies within the page.
    for (const LaidPage& p : r.pages)
        for (const LaidItem& it : p.items) EXPECT_LE(it.rect.top(), 210.0 - 10.0);
}

// Guards the rule that a group header stays with its first record. With 12 records the page holds
// RH 10-30, PH 30-40, GH 40-50, records 50-170 and GF 170-180, leaving exactly one band's height
// above the page footer at 190.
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
    // The list is searched for a whole text equal to "B", the group value printed by the header,
    // so letters inside other texts do not count.
    EXPECT_FALSE(r.pageTexts(0).contains(QStringLiteral("B")));
    // Four texts are enough here: after the repeated page header, B's header and its first record
    // have to follow one another on the same page.
    EXPECT_EQ(r.pageTexts(1).mid(0, 4), (QStringList{QStringLiteral("PH"), QStringLiteral("GH"), QStringLiteral("B"), QStringLiteral("B0")}));
}

// Amounts with four decimals show whether sums are taken on the stored values or on the printed
// ones. It also covers a leading minus, a formula without spaces and a computed field built from
// another computed field.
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
    // Four columns for seven fields: the three computed fields have no column in the rows and are
    // worked out from the others.
    rows.setColumns({QStringLiteral("f0"), QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3")});
    // Net is 100.0050 + 0.0025 - 0.0025 = 100.0050, printed as 100.01. Twice is 200.0100 and
    // prints 200.01; doubling the printed net would give 200.02.
    rows.addRow({QStringLiteral("A"), QStringLiteral("100.0050"), QStringLiteral("0.0025"), QStringLiteral("0.0025")});
    rows.addRow({QStringLiteral("B"), QVariant(), QStringLiteral("1.10"), QStringLiteral("3.35")});  // no amount stored: 0
    // Very small and absent values: the net 0.0001 prints as 0.00, and taking away an absent
    // discount prints 0.0000 with no minus sign.
    rows.addRow({QStringLiteral("C"), QStringLiteral("0.0001"), QVariant(), QVariant()});
    const LaidReport r = LayoutReport(t, rows, LayoutInput{});
    ASSERT_EQ(r.pages.size(), 1);
    // The report footer adds before it rounds: 100.0050 - 2.25 + 0.0001 = 97.7551 gives 97.76, and
    // 200.0100 - 4.50 + 0.0002 = 195.5102 gives 195.51. The count is 3, as the records with an
    // absent amount still have a net.
    EXPECT_EQ(r.pageTexts(0), (QStringList{QStringLiteral("A"), QStringLiteral("100.01"), QStringLiteral("-0.0025"), QStringLiteral("200.01"),
                                           QStringLiteral("B"), QStringLiteral("-2.25"), QStringLiteral("-3.3500"), QStringLiteral("-4.50"),
                                           QStringLiteral("C"), QStringLiteral("0.00"), QStringLiteral("0.0000"), QStringLiteral("0.00"),
                                           QStringLiteral("97.76"), QStringLiteral("3"), QStringLiteral("195.51")}));
}

// A measure of round numbers: 2 mm a character, 4 mm a line, wrapped by whole characters.
class FixedMeasure {
public:
    // The text measure is shared by the whole program, so the one in force is kept here and put
    // back by the destructor. A test holds this object as a local for as long as it lays out
    // reports.
    FixedMeasure() : saved_(CurrentReportTextMeasure())
    {
        ReportTextMeasure m;
        // A text of several lines is as wide as its longest line: 20 characters on one line
        // measure 40 mm.
        m.width = [](const QString& t, const ReportTextStyle&) {
            qsizetype widest = 0;
            for (const QString& l : t.split(QLatin1Char('\n'))) widest = std::max(widest, l.size());
            return 2.0 * double(widest);
        };
        m.height = [](const QString& t, const ReportTextStyle&, double width) {
            // At least one character a line, so a box narrower than 2 mm does not lead to a
            // division by zero below. A box of 20 mm holds 10 characters.
            const int perLine = std::max(1, int(width / 2.0));
            int lines = 0;
            // Rounds up to whole lines: 24 characters at 10 a line give (24 + 9) / 10 = 3. An
            // empty line would give 0 and is counted as one, as it still takes up height.
            for (const QString& l : t.split(QLatin1Char('\n'))) lines += std::max<int>(1, int((l.size() + perLine - 1) / perLine));
            return 4.0 * lines;
        };
        SetReportTextMeasure(m);
    }
    ~FixedMeasure() { SetReportTextMeasure(saved_); }
private:
    ReportTextMeasure saved_;
};

// Two columns side by side, at x 0 and x 30, inside a box as high as the band. There is no page
// header or footer, so the body runs from 10 to 200 mm. X.Side is printed twice, once free to grow
// and once held at its height.
const char* kGrowing = R"({
  "report": "G.rpt", "title": "G",
  "page": { "size": "A5", "margins": [10, 10, 10, 10] },
  "data": { "from": { "table": "X", "alias": "x" },
            "fields": [ { "name": "X.Name", "column": "x.Name" }, { "name": "X.Side", "column": "x.Side" } ] },
  "bands": { "detail": { "height": 10, "items": [
      { "type": "box", "x": 0, "y": 0, "w": 60, "h": 10 },
      { "type": "field", "field": "X.Name", "x": 0, "y": 0, "w": 20, "h": 5 },
      { "type": "field", "field": "X.Side", "x": 30, "y": 0, "w": 20, "h": 5 },
      { "type": "text", "text": "below", "x": 0, "y": 6, "w": 20, "h": 4 },
      { "type": "field", "field": "X.Side", "x": 30, "y": 6, "w": 20, "h": 4, "grow": false } ] } } })";

// Gives the nth item with exactly this text, counting from 0, or null when there are fewer. The
// counter goes down on a match alone, because the text is compared first. The pointer leads into
// the page's own items, so the report has to outlive it.
const LaidItem* find(const LaidPage& p, const QString& text, int nth = 0)
{
    for (const LaidItem& it : p.items)
        if (it.text == text && nth-- == 0) return &it;
    return nullptr;
}

// Compares positions in millimetres, which the round numbers of FixedMeasure make exact. Without
// it the heights would depend on the fonts of the machine.
TEST(ReportLayout, ATextTooWideForItsBoxWrapsAndPushesWhatIsBelowDown)
{
    // Has to be in place before LayoutReport runs, since the wrapping and the growth are decided
    // there.
    FixedMeasure measure;
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(ParseReportTemplate(QByteArray(kGrowing), QStringLiteral("G.json"), &t, &err)) << err.toStdString();
    Recordset rows;
    rows.setColumns({QStringLiteral("f0"), QStringLiteral("f1")});
    rows.addRow({QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QStringLiteral("SIDE TEXT LONGER THAN IT")});  // 40 mm in 20: two lines
    rows.addRow({QStringLiteral("SHORT"), QStringLiteral("S")});
    const LaidReport r = LayoutReport(t, rows, LayoutInput{});
    ASSERT_EQ(r.pages.size(), 1);
    const LaidPage& p = r.pages[0];
    const LaidItem* name = find(p, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->wrap);
    EXPECT_DOUBLE_EQ(name->rect.top(), 10);
    // Two lines of 4 mm. The box was 5 mm high, so this text alone would push by 3 mm.
    EXPECT_DOUBLE_EQ(name->rect.height(), 8);
    // The side text at the same height grows on its own (three lines) and moves nothing above it.
    const LaidItem* side = find(p, QStringLiteral("SIDE TEXT LONGER THAN IT"));
    ASSERT_TRUE(side);
    EXPECT_DOUBLE_EQ(side->rect.top(), 10);
    // 24 characters take three lines, 12 mm in a box of 5 mm, which is the growth of 7 mm that the
    // checks below build on.
    EXPECT_DOUBLE_EQ(side->rect.height(), 12);
    // Below both: moved by the larger growth (7 mm); the box stretches round them; a box kept
    // as it is ("grow": false) keeps its line.
    const LaidItem* below = find(p, QStringLiteral("below"));
    ASSERT_TRUE(below);
    EXPECT_DOUBLE_EQ(below->rect.top(), 10 + 6 + 7);
    // The second item with this text is the lower one, as items keep the template's order.
    const LaidItem* kept = find(p, QStringLiteral("SIDE TEXT LONGER THAN IT"), 1);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->wrap);
    EXPECT_DOUBLE_EQ(kept->rect.height(), 4);
    // Both records draw a box; the first one found belongs to the first record, whose texts grew.
    const LaidItem* box = nullptr;
    for (const LaidItem& it : p.items)
        if (it.kind == ItemKind::Box && !box) box = &it;
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->rect.height(), 10 + 7);
    // The band grew as much: the next record starts below it; it fits and grows nothing.
    const LaidItem* next = find(p, QStringLiteral("SHORT"));
    ASSERT_TRUE(next);
    // The first band is 10 + 7 = 17 mm high and starts at the 10 mm margin, so the second starts
    // at 27. Its own box is back at 5 mm: growth does not carry over from one record to the next.
    EXPECT_DOUBLE_EQ(next->rect.top(), 10 + 17);
    EXPECT_DOUBLE_EQ(next->rect.height(), 5);
    EXPECT_FALSE(next->wrap);
}

// Two lengths on either side of the limit: with 440 characters the whole band still ends on page
// one, with 470 its last line no longer does.
TEST(ReportLayout, ABandTallerThanAPageGoesOnOverTheNext)
{
    FixedMeasure measure;
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(ParseReportTemplate(QByteArray(kGrowing), QStringLiteral("G.json"), &t, &err)) << err.toStdString();
    Recordset rows;
    rows.setColumns({QStringLiteral("f0"), QStringLiteral("f1")});
    rows.addRow({QStringLiteral("N").repeated(440), QStringLiteral("S")});  // 44 lines: 176 mm of the 190 mm body
    rows.addRow({QStringLiteral("SECOND"), QStringLiteral("S")});
    const LaidReport r = LayoutReport(t, rows, LayoutInput{});
    ASSERT_EQ(r.pages.size(), 2);
    // The line below the long text fits under it on page one; the second record does not.
    const LaidItem* below = find(r.pages[0], QStringLiteral("below"));
    ASSERT_TRUE(below);
    // The long text grew from 5 to 176 mm, by 171, so the line below stands at 187-191. The band
    // ends at 191 too, and a second record of 10 mm would reach 201, past the body's end at 200.
    EXPECT_DOUBLE_EQ(below->rect.top(), 10 + 6 + 171);
    EXPECT_TRUE(find(r.pages[1], QStringLiteral("SECOND")));

    // A new Recordset drops the columns together with the rows, so the columns are set again.
    rows = Recordset();
    rows.setColumns({QStringLiteral("f0"), QStringLiteral("f1")});
    rows.addRow({QStringLiteral("N").repeated(470), QStringLiteral("S")});  // 47 lines: 188 mm, the line below reaches 198
    const LaidReport s = LayoutReport(t, rows, LayoutInput{});
    ASSERT_EQ(s.pages.size(), 2);
    // Growth is now 188 - 5 = 183 mm, which would put this line at 199-203. It moves as a whole
    // instead of being cut at the page's end.
    EXPECT_FALSE(find(s.pages[0], QStringLiteral("below")));
    const LaidItem* moved = find(s.pages[1], QStringLiteral("below"));
    ASSERT_TRUE(moved);
    // On the new page it starts at the top margin; the 6 mm offset it had within its band is not
    // kept.
    EXPECT_DOUBLE_EQ(moved->rect.top(), 10);
    for (const LaidPage& page : s.pages)
        for (const LaidItem& it : page.items)
            if (it.kind == ItemKind::Text && it.rect.height() < 100) EXPECT_LE(it.rect.bottom(), 200.001) << it.text.toStdString();
}

// Group footers are the sole output here, as the template has no detail band: the records feed the
// sums that the conditions read. The second half checks that a faulty condition stops the parse
// with a reason.
TEST(ReportLayout, ConditionsShowBandsAndItemsByTheirGroupsTotals)
{
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(ParseReportTemplate(R"j({
  "report": "W.rpt", "title": "W",
  "data": { "from": { "table": "X", "alias": "x" },
            "fields": [ { "name": "X.Grp", "column": "x.Grp" }, { "name": "X.Amt", "column": "x.Amt", "type": "money" } ] },
  "groups": [ { "field": "X.Grp",
                "footer": { "height": 5, "when": "Sum (X.Amt) <> 0", "items": [
                    { "type": "field", "field": "X.Grp" },
                    { "type": "text", "text": "DUE", "when": "Sum (X.Amt) > 0" },
                    { "type": "text", "text": "CREDIT", "when": "Sum (X.Amt) < 0" },
                    { "type": "total", "field": "X.Amt", "abs": true } ] } } ] })j",
                                    QStringLiteral("W.json"), &t, &err))
        << err.toStdString();
    Recordset rows;
    rows.setColumns({QStringLiteral("f0"), QStringLiteral("f1")});
    // Group A sums to -40, B to 5 and C to 0, one group for each outcome of the conditions.
    for (const auto& [g, a] : {std::pair{"A", "10"}, {"A", "-50"}, {"B", "5"}, {"C", "3"}, {"C", "-3"}})
        rows.addRow({QString::fromLatin1(g), QString::fromLatin1(a)});
    const LaidReport r = LayoutReport(t, rows, LayoutInput{});
    // A prints CREDIT with 40.00 because "abs" drops the sign, although its condition still sees
    // -40. C fails the condition of the footer itself, so not even its name appears.
    EXPECT_EQ(r.pageTexts(0), (QStringList{QStringLiteral("A"), QStringLiteral("CREDIT"), QStringLiteral("40.00"), QStringLiteral("B"),
                                           QStringLiteral("DUE"), QStringLiteral("5.00")}));
    // A condition that is no condition, or a sum where a record is read, is refused.
    const char* data = R"("data": {"from": {"table": "X", "alias": "x"}, "fields": [{"name": "X.Amt", "column": "x.Amt", "type": "money"})";
    // The shared piece of JSON leaves its list of fields open, so that a case can either close it
    // at once or add one more field first.
    struct Bad {
        QString json;
        const char* reason;
    } bad[] = {
        {QStringLiteral(R"j({"report": "W.rpt", %1]}, "bands": {"reportFooter": {"height": 5, "when": "Sum (X.Amt)"}}})j").arg(QString::fromUtf8(data)),
         "the condition \"Sum (X.Amt)\" of the report footer is no condition"},
        {QStringLiteral(R"j({"report": "W.rpt", %1, {"name": "X.Net", "compute": "Sum (X.Amt)"}]}})j").arg(QString::fromUtf8(data)),
         "Sum is for a band's condition, not a record's"},
    };
    for (const Bad& b : bad) {
        // Names the case in a failure message, as both run through the same two checks.
        SCOPED_TRACE(b.reason);
        EXPECT_FALSE(ParseReportTemplate(b.json.toUtf8(), QStringLiteral("W.json"), &t, &err));
        // The reason is looked for inside the message, so text around it may change without
        // breaking the test.
        EXPECT_TRUE(err.contains(QString::fromUtf8(b.reason))) << err.toStdString();
    }
}

} // namespace
