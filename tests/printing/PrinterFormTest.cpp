/*
 * Checks how printer forms, meaning paper names, sizes and identifiers, are read from a printer
 * driver. The fixture installs a fake back end with one printer that has forms and one that has
 * none. Most tests then ask the form interface for a device by name, while one reads the plain
 * list of the current printer. The last test needs no printer: it feeds raw driver lists straight
 * to CombineFormLists.
 */
#include "printing/PrinterFormReading.h"
#include "printing/UPrinterForm.h"
#include "printing/UmPrinterConfiguration.h"
#include "printing/UmPrinterForm.h"

#include "support/FakePrinterBackEnd.h"

#include "platform/printing/Printer.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace UmPrinterConfiguration;

namespace {

class PrinterForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFakePrinter printer = GenericFakePrinter(QStringLiteral("Generic"));
        // The fifth form, index 4. Its name is longer than the driver's name field, which the test
        // of long names relies on.
        printer.Model.Forms->push_back(TPaperForm{QString(64, u'長'), 300, 1000, 1000});
        Fake->Printers_.push_back(printer);
        Fake->Printers_.push_back(FormlessFakePrinter(QStringLiteral("Formless")));
        Fake->Default = QStringLiteral("Generic");
    }
    // Runs while Fake is still alive, so the current printer is dropped before the back end behind
    // it goes.
    void TearDown() override { SetPrinter(nullptr); }

    static TIntf<ImPrinterForm> FormsOf(const QString& device)
    {
        return UmPrinterForm::CreatePrinterForm(device, QString(), CreateDeviceMode().Get());
    }

    TFakePrinters Fake;
};

} // namespace

TEST_F(PrinterForms, SearchesFindTheFirstMatch)
{
    const TIntf<ImPrinterForm> forms = FormsOf(QStringLiteral("Generic"));
    // The near search accepts a difference of up to 20 in either direction, inclusive. Form 1 is
    // 1820 x 2570: 1800 x 2550 is 20 off in both and matches, while a width of 1799 or a height of
    // 2591 is 21 off and does not.
    const struct { const char* name; std::function<HRESULT(int&)> search; int expected; } cases[] = {
        {"name ignores case", [&](int& i) { return forms->IndexOfName(QStringLiteral("a4"), i); }, 0},
        {"name missing", [&](int& i) { return forms->IndexOfName(QStringLiteral("A5"), i); }, -1},
        {"exact size", [&](int& i) { return forms->IndexOfSize(1820, 2570, i); }, 1},
        {"size not exact", [&](int& i) { return forms->IndexOfSize(1800, 2550, i); }, -1},
        {"near size within 20", [&](int& i) { return forms->IndexOfNearSize(1800, 2550, i); }, 1},
        {"near size 21 off in width", [&](int& i) { return forms->IndexOfNearSize(1799, 2570, i); }, -1},
        {"near size 21 off in height", [&](int& i) { return forms->IndexOfNearSize(1820, 2591, i); }, -1},
        {"paper identifier", [&](int& i) { return forms->IndexOfPaperID(256, i); }, 3},
        {"paper identifier missing", [&](int& i) { return forms->IndexOfPaperID(70, i); }, -1},
    };
    for (const auto& c : cases) {
        // 99 is no expected result, so a search that leaves its output untouched fails. A miss
        // must still return S_OK and write -1.
        int index = 99;
        EXPECT_EQ(c.search(index), S_OK) << c.name;
        EXPECT_EQ(index, c.expected) << c.name;
    }
}

TEST_F(PrinterForms, FormsKeepDriverOrderAndWholeLongNames)
{
    const TIntf<ImPrinterForm> forms = FormsOf(QStringLiteral("Generic"));
    QString names;
    ASSERT_EQ(forms->GetNames(names), S_OK);
    // 64 double-byte characters do not fit 64 bytes: the name is cut at a whole character.
    EXPECT_EQ(names, QStringLiteral("A4\r\nB5 (JIS)\r\nLetter\r\nユーザー定義サイズ\r\n") + QString(32, u'長')
                         + QStringLiteral("\r\n"));
    TIntf<ImFormInfo> form;
    ASSERT_EQ(forms->GetForm(1, form), S_OK);
    int32_t width = 0, height = 0, id = 0;
    form->GetSize(width, height);
    form->GetPaperID(id);
    EXPECT_EQ(width, 1820);
    EXPECT_EQ(height, 2570);
    EXPECT_EQ(id, 13);
    // The five forms have indexes 0 to 4, so these are the nearest values outside. The form
    // fetched above is still held in the first round, which shows that a refused call clears its
    // output.
    for (int outside : {-1, 5}) {
        EXPECT_EQ(forms->GetForm(outside, form), E_INVALIDARG) << outside;
        EXPECT_EQ(form.Get(), nullptr);
    }
}

TEST_F(PrinterForms, PrinterWithoutFormsHasAnEmptyList)
{
    const TIntf<ImPrinterForm> forms = FormsOf(QStringLiteral("Formless"));
    int index = 0;
    forms->IndexOfName(QStringLiteral("A4"), index);
    EXPECT_EQ(index, -1);
    forms->IndexOfNearSize(2100, 2970, index);
    EXPECT_EQ(index, -1);
    // Starts non-empty to prove that GetNames overwrites the text even when there are no forms.
    QString names = QStringLiteral("x");
    forms->GetNames(names);
    EXPECT_TRUE(names.isEmpty());
    TIntf<ImFormInfo> form;
    EXPECT_EQ(forms->GetForm(0, form), E_INVALIDARG);
}

TEST_F(PrinterForms, PlainListOfTheCurrentPrinter)
{
    // Names no device: the list comes from the current printer, here the default "Generic".
    const UPrinterForm::TPrinterForm forms;
    ASSERT_EQ(forms.Count(), 5);
    EXPECT_EQ(forms.Items(2).Name, QStringLiteral("Letter"));
    EXPECT_EQ(forms.IndexOfSize(2159, 2794), 2);
    // One unit off in width is already a miss, as this search has no tolerance.
    EXPECT_EQ(forms.IndexOfSize(2158, 2794), -1);
}

TEST(PrinterFormLists, FormsAreAsManyAsTheShortestListHolds)
{
    // The third number counts width and height pairs, so {3, 3, 1, 1} puts two values into Sizes
    // and yields one form.
    const struct { int names, ids, sizes; size_t forms; } cases[] = {
        {3, 3, 3, 3}, {3, 2, 3, 2}, {2, 3, 3, 2}, {3, 3, 1, 1}, {0, 3, 3, 0},
    };
    for (const auto& c : cases) {
        TPrinterFormLists lists;
        for (int i = 0; i < c.names; ++i)
            lists.Names.append(QStringLiteral("F%1").arg(i));
        for (int i = 0; i < c.ids; ++i)
            lists.PaperIDs.push_back(static_cast<int16_t>(10 + i));
        for (int i = 0; i < c.sizes; ++i) {
            lists.Sizes.push_back(100 * (i + 1));
            lists.Sizes.push_back(200 * (i + 1));
        }
        const std::vector<TPrinterFormRecord> forms = CombineFormLists(lists);
        ASSERT_EQ(forms.size(), c.forms) << c.names << c.ids << c.sizes;
        // back() on an empty vector is undefined. With two forms the last one is "F1", identifier
        // 11 and height 400.
        if (!forms.empty()) {
            EXPECT_EQ(forms.back().Name, QStringLiteral("F%1").arg(c.forms - 1));
            EXPECT_EQ(forms.back().PaperID, static_cast<int16_t>(10 + c.forms - 1));
            EXPECT_EQ(forms.back().Height, static_cast<int32_t>(200 * c.forms));
        }
    }
}
