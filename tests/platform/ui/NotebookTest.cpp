#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/ui/Notebook.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vcl;

namespace {

// A notebook with the pages Env, Internet and Cache, each holding one child widget; the
// pages it comes to show are recorded.
class Notebook : public ::testing::Test {
protected:
    Notebook()
    {
        Book.resize(200, 120);
        Book.Pages()->Clear();
        for (const char* name : {"Env", "Internet", "Cache"})
            Book.Pages()->Add(QString::fromLatin1(name));
        for (int i = 0; i < Book.PageCount(); ++i)
            new QWidget(Book.Page(i));
        Book.OnPageChanged = [this](TObject*) { Shown.push_back(Book.ActivePage()); };
        Book.show();
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Book.Pages()->Count(); ++i)
            names << Book.Pages()->Strings(i);
        return names;
    }
    // The page that holds Child.
    int PageOf(const QWidget* child) const
    {
        for (int i = 0; i < Book.PageCount(); ++i)
            if (child->parentWidget() == Book.Page(i))
                return i;
        return -1;
    }
    std::vector<bool> Visible() const
    {
        std::vector<bool> visible;
        for (int i = 0; i < Book.PageCount(); ++i)
            visible.push_back(Book.Page(i)->isVisible());
        return visible;
    }

    TNotebook Book{nullptr};
    QStringList Shown;
};

} // namespace

TEST(NotebookStart, ANewNotebookShowsItsOnePageDefault)
{
    TNotebook book(nullptr);
    ASSERT_EQ(book.Pages()->Count(), 1);
    EXPECT_EQ(book.Pages()->Strings(0), "Default");
    EXPECT_EQ(book.PageIndex(), 0);
    EXPECT_EQ(book.Pages()->Objects(0), book.Page(0));
    EXPECT_EQ(book.Page(0)->ClassName(), "TPage");
}

TEST_F(Notebook, OnePageShowsAtATimeAndFillsTheNotebook)
{
    EXPECT_EQ(Book.PageIndex(), 0);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Book.Page(0)->geometry(), Book.rect());

    Book.SetActivePage(QStringLiteral("internet"));
    EXPECT_EQ(Book.PageIndex(), 1);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Book.Page(1)->geometry(), Book.rect());
    Book.SetPageIndex(2);
    EXPECT_EQ(Book.ActivePage(), "Cache");

    // The page shown, an unknown name and indices out of range change nothing.
    Book.SetPageIndex(2);
    Book.SetActivePage(QStringLiteral("Print"));
    Book.SetPageIndex(3);
    Book.SetPageIndex(-1);
    EXPECT_EQ(Book.PageIndex(), 2);
    EXPECT_EQ(Shown, (QStringList{"Internet", "Cache"}));
}

TEST_F(Notebook, PagesKeepTheirChildrenAsTheListChanges)
{
    const QWidget* cache = Book.Page(2)->findChild<QWidget*>();
    const QWidget* env = Book.Page(0)->findChild<QWidget*>();
    Book.SetPageIndex(2);
    Book.Pages()->Move(2, 0);
    EXPECT_EQ(Names(), (QStringList{"Cache", "Env", "Internet"}));
    EXPECT_EQ(PageOf(cache), 0);
    EXPECT_EQ(Book.PageIndex(), 0); // the same page, at its new place

    Book.Pages()->Insert(1, QStringLiteral("Print"));
    EXPECT_EQ(PageOf(env), 2);
    EXPECT_FALSE(Book.Page(1)->isVisible());
    Book.Pages()->Put(1, QStringLiteral("Printing"));
    Book.Pages()->Delete(1);
    EXPECT_EQ(Names(), (QStringList{"Cache", "Env", "Internet"}));
    EXPECT_EQ(PageOf(cache), 0);
    EXPECT_EQ(Book.ActivePage(), "Cache");
    EXPECT_THROW(Book.Pages()->Delete(3), EStringListError);
    EXPECT_THROW(Book.Pages()->Insert(5, QStringLiteral("x")), EStringListError);
    EXPECT_EQ(Shown, (QStringList{"Cache"}));
}

TEST_F(Notebook, WhenTheShownPageGoesTheFirstIsShown)
{
    Book.SetPageIndex(1);
    Book.Pages()->Delete(1);
    EXPECT_EQ(Book.ActivePage(), "Env");
    // A page freed by itself leaves the list too.
    Book.SetPageIndex(1);
    delete Book.Page(1);
    EXPECT_EQ(Names(), (QStringList{"Env"}));
    EXPECT_EQ(Book.PageIndex(), 0);
    EXPECT_EQ(Shown, (QStringList{"Internet", "Env", "Cache", "Env"}));

    Book.Pages()->Clear();
    EXPECT_EQ(Book.PageIndex(), -1);
    EXPECT_EQ(Book.ActivePage(), QString());
    // The first page of an empty notebook is shown.
    Book.Pages()->Add(QStringLiteral("New"));
    EXPECT_EQ(Book.PageIndex(), 0);
    EXPECT_TRUE(Book.Page(0)->isVisible());
}

TEST_F(Notebook, SetPagesReplacesThePagesAndFreeingShowsNoOtherPage)
{
    TStringList names;
    names.Add(QStringLiteral("One"));
    names.Add(QStringLiteral("Two"));
    Book.SetPages(&names);
    EXPECT_EQ(Names(), (QStringList{"One", "Two"}));
    EXPECT_EQ(Book.ActivePage(), "One");
    Shown.clear();
    auto* book = new TNotebook(nullptr);
    book->Pages()->Add(QStringLiteral("Second"));
    new QWidget(book->Page(1));
    book->OnPageChanged = [this](TObject*) { Shown << QStringLiteral("freed"); };
    delete book;
    EXPECT_TRUE(Shown.isEmpty());
}
