#include "test_book_page.h"

#include <optional>

#include <QLabel>
#include <QTest>

#include "core/helper/book_helper.h"
#include "pages/book_page/book_page.h"
#include "support/db_fixture.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/ov_toast/toast_utils.h"

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

struct Opened
{
    QString bookId;
    std::optional<QString> articleId;
    std::optional<QString> searchKey;
};

// Records what the editing screen was asked to open, for the length of a test.
class OpenerRecorder final
{
public:
    OpenerRecorder()
    {
        BookPage::setEditorOpener([this](const Book &book, std::optional<QString> articleId,
                                      std::optional<QString> searchKey) {
            opened.append(Opened{book.id, std::move(articleId), std::move(searchKey)});
        });
    }
    ~OpenerRecorder() { BookPage::setEditorOpener({}); }

    QList<Opened> opened;
};

} // namespace

void TestBookPage::startOpensTheEditorWithTheBook_data()
{
    QTest::addColumn<std::optional<QString>>("articleId");
    QTest::addColumn<std::optional<QString>>("searchKey");
    QTest::addColumn<std::optional<QString>>("openedKey");
    const std::optional<QString> none;
    QTest::newRow("book only") << none << none << none;
    QTest::newRow("chapter and key") << std::optional<QString>(QStringLiteral("a1"))
                                     << std::optional<QString>(QStringLiteral("剑")) << std::optional<QString>(QStringLiteral("剑"));
    // A search text without a chapter has nothing to be found in.
    QTest::newRow("key without chapter") << none << std::optional<QString>(QStringLiteral("剑")) << none;
}

void TestBookPage::startOpensTheEditorWithTheBook()
{
    QFETCH(std::optional<QString>, articleId);
    QFETCH(std::optional<QString>, searchKey);
    QFETCH(std::optional<QString>, openedKey);
    DbFixture db;
    const SmallBook small = db.buildSmallBook();
    OpenerRecorder recorder;

    await(BookPage::start(small.book.id, articleId, searchKey));

    QCOMPARE(recorder.opened.size(), 1);
    QCOMPARE(recorder.opened[0].bookId, small.book.id);
    QCOMPARE(recorder.opened[0].articleId, articleId);
    QCOMPARE(recorder.opened[0].searchKey, openedKey);
}

void TestBookPage::startOfAGoneBookOnlyToasts()
{
    DbFixture db;
    const SmallBook small = db.buildSmallBook();
    await(BookHelper::remove(small.book));
    TestWindow window;
    OpenerRecorder recorder;

    await(BookPage::start(small.book.id));

    QVERIFY(recorder.opened.isEmpty());
    QVERIFY(ToastUtils::current());
    QCOMPARE(ToastUtils::current()->text(), QStringLiteral("操作失败：作品不存在"));
}
