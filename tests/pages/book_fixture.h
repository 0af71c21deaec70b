#pragma once

#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/helper/article_helper.h"
#include "core/helper/row_sql.h"
#include "core/logic/logic_registry.h"
#include "core/sync/sync_utils.h"
#include "core/utils/native_utils.h"
#include "core/utils/time_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/catalog_view/scroll_controller.h"
#include "pages/page_settle.h"
#include "platform/method_channel.h"
#include "support/db_fixture.h"
#include "support/event_recorder.h"
#include "support/recording_ui_bridge.h"

// A list view's scroll position without a view: a viewport of a given height over an offset.
class FakeScrollPosition final : public ScrollPosition
{
public:
    explicit FakeScrollPosition(double viewport, double offset = 0)
        : m_viewport(viewport)
        , m_offset(offset)
    { }

    double pixels() const override { return m_offset; }
    double viewportDimension() const override { return m_viewport; }
    void animateTo(double offset, int) override
    {
        m_offset = offset;
        ++scrolls;
    }

    int scrolls = 0;

private:
    double m_viewport;
    double m_offset;
};

// The small book open in a BookLogic that has started (trees loaded, events followed), with a fixed clock, a
// recording UI bridge and a cleared need-sync flag; in a fresh database of its own, or (ownDatabase false) in the
// one open already, such as a sync fixture's.
struct BookFixture
{
    // 2024-05-06 10:00:00 local time.
    static qint64 start() { return QDateTime(QDate(2024, 5, 6), QTime(10, 0)).toMSecsSinceEpoch(); }

    explicit BookFixture(bool ownDatabase = true)
        : db(ownDatabase ? std::make_unique<DbFixture>() : nullptr)
    {
        TimeUtils::setFixedNow(start());
        small = DbFixture::buildSmallBook();
        SyncUtils::isNeedSync().set(false);
        NativeUtils::channel().setMethodCallHandler(&channelContext, [](const MethodCall &call) {
            if (call.method == QLatin1String("getMacFontList"))
                return MethodAnswer::success(QVariant(QStringList{QStringLiteral("Songti SC")}));
            return MethodAnswer::notImplemented();
        });
        logic = LogicRegistry::instance().put(new BookLogic(small.book));
        settle();
    }

    ~BookFixture()
    {
        LogicRegistry::instance().remove<BookLogic>();
        settle();
        if (logic)
            qFatal("the book's logic outlived its release");
        NativeUtils::channel().clearMethodCallHandler();
        await(ArticleHelper::flushPendingSaves());
        settle();
    }

    // Lets every chain of database steps and events started so far run to its end.
    static void settle() { PageSettle::settle(); }

    template <typename Row> static QList<Row> allRows()
    {
        return await(AppDb::run([](QSqlDatabase &db) { return RowSql::select<Row>(db, QString()); }));
    }

    template <typename Row> static std::optional<Row> stored(const QString &id)
    {
        return await(AppDb::run([id](QSqlDatabase &db) { return RowSql::find<Row>(db, id); }));
    }

    // A chapter written straight into the table, last of its volume.
    Article addChapter(const QString &name, const QString &volumeId = QString())
    {
        return *await(ArticleHelper::insert(ArticleType::chapter, name, small.book.id, volumeId, false));
    }

    QStringList tabIds() const
    {
        QStringList ids;
        for (const TagLogic *tab : logic->tagLogics().value())
            ids << tab->articleId();
        return ids;
    }

    QString currentId() const
    {
        const TagLogic *current = logic->curTagLogic().value();
        return current ? current->articleId() : QStringLiteral("<none>");
    }

    QObject channelContext;
    std::unique_ptr<DbFixture> db;
    UiRecorder ui;
    SmallBook small;
    QPointer<BookLogic> logic;
};
