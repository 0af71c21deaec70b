#pragma once

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>

#include "core/database/app_db.h"
#include "core/helper/article_helper.h"
#include "core/helper/row_sql.h"
#include "core/http/urls.h"
#include "core/logic/logic_utils.h"
#include "core/sync/sync_utils.h"
#include "core/utils/native_utils.h"
#include "desktop/editor_page_desktop.h"
#include "pages/book_page/book_logic.h"
#include "pages/page_settle.h"
#include "platform/method_channel.h"
#include "support/db_fixture.h"
#include "support/recording_ui_bridge.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/popup_utils.h"

// The small book in a fresh database, a 1280 by 800 window with the root navigator, and the font list answered.
struct EditorFixture
{
    EditorFixture()
    {
        small = db->buildSmallBook();
        // The sync button's exchange meets a closed port on loopback, never the maker's server.
        await(Urls::setServerBase(QUrl(QStringLiteral("http://127.0.0.1:9"))));
        SyncUtils::isNeedSync().set(false);
        NativeUtils::channel().setMethodCallHandler(&channelContext, [](const MethodCall &call) {
            if (call.method == QLatin1String("getMacFontList"))
                return MethodAnswer::success(
                    QVariant(QStringList{QStringLiteral("PingFang SC"), QStringLiteral("Songti SC")}));
            return MethodAnswer::notImplemented();
        });
    }

    ~EditorFixture()
    {
        PopupUtils::dismiss();
        closePage();
        window.reset();
        settle();
        NativeUtils::channel().clearMethodCallHandler();
        await(ArticleHelper::flushPendingSaves());
        settle();
    }

    EditorPageDesktop *page() const { return window ? window->window()->findChild<EditorPageDesktop *>() : nullptr; }
    BookLogic *logic() const { return LogicUtils::find<BookLogic>(); }

    void closePage()
    {
        if (EditorPageDesktop *p = page())
            OvNavigator::back(p);
        settle();
    }

    static void settle() { PageSettle::settle(); }

    template <typename Row> static std::optional<Row> stored(const QString &id)
    {
        return await(AppDb::run([id](QSqlDatabase &db) { return RowSql::find<Row>(db, id); }));
    }

    // The chapter's stored text once every text save issued so far is done, so a check cannot pass on the text it
    // had before the edits while their saves are still on their way.
    static QString storedText(const QString &id)
    {
        await(ArticleHelper::waitForSaves(id));
        const std::optional<Article> row = stored<Article>(id);
        return row ? row->text : QStringLiteral("<gone>");
    }

    QString savePicture(QWidget *widget, const QString &name) const
    {
        const QString path = QDir(TestEnv::outputDir(QStringLiteral("editor_page"))).filePath(name);
        widget->grab().save(path);
        return path;
    }

    QObject channelContext;
    std::unique_ptr<DbFixture> db = std::make_unique<DbFixture>();
    UiRecorder ui;
    SmallBook small;
    std::unique_ptr<TestWindow> window = std::make_unique<TestWindow>(QSize(1280, 800));
};
