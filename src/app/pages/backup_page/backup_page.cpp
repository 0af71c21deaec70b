/*
 * Builds a page with three rows: synchronise now, show or hide the editor's sync button, and
 * import a backup. The cards sit in an OvObx that watches the button setting, so a change of that
 * setting builds them anew. The switch only writes the setting, and the rebuild then shows the
 * stored value. Synchronising and importing run as tasks that the page does not wait for.
 */
#include "pages/backup_page/backup_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/backup/ov_file_utils.h"
#include "core/setting/setting_utils.h"
#include "core/sync/sync_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_card/ov_card.h"
#include "widgets/ov_container/ov_scroll_column.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_loading_dialog.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_arrow.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_title_bar/ov_title_bar.h"
#include "widgets/ov_view/ov_obx.h"

BackupPage::BackupPage(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("backupPage"));
}

OvRoute *BackupPage::start()
{
    OvNavigator *navigator = DialogUtils::navigator();
    // Without a navigator no page is created and the caller gets null.
    return navigator ? navigator->pushPage(new BackupPage) : nullptr;
}

QCoro::Task<> BackupPage::syncNow()
{
    // The dialog is a local of the coroutine, so it lives in the coroutine's frame and stays valid
    // across the wait until dismiss.
    OvLoadingDialog loading({QStringLiteral("正在同步……")});
    loading.show();
    co_await SyncUtils::syncAll(true);
    loading.dismiss();
}

QWidget *BackupPage::onBuild()
{
    // The builder captures nothing and creates a whole new column on each run, so it needs no
    // pointer to the page.
    auto *cards = new OvObx([](OvObx &obx) -> QWidget * {
        BoolSetting &showSync = SettingUtils::showEditorSyncButton();
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(15, 15, 15, 15);
        layout->setSpacing(12);

        OvItemOptions now;
        now.tip = QStringLiteral("立即同步数据至云端");
        now.isLarge = true;
        now.child = new OvItemArrow();
        // syncNow is static and uses no page object, so a synchronisation goes on if the page is
        // left meanwhile.
        now.onTap = [] { TaskUtils::fireAndForget(syncNow(), QStringLiteral("sync from the backup page")); };
        auto *nowItem = new OvItem(QStringLiteral("立即同步"), now);
        nowItem->setObjectName(QStringLiteral("backupSyncNow"));

        // Reading through obx.watch is what ties the cards to the setting; a plain read would
        // leave the switch unchanged when the setting changes elsewhere. Capturing showSync by
        // reference binds to the setting itself and not to the local name, so the callback may use
        // it after this builder has returned.
        auto *toggle = new OvSwitch(obx.watch(showSync.observable()), [&showSync](bool value) {
            TaskUtils::fireAndForget(showSync.setValue(value), QStringLiteral("editor sync button setting"));
        });
        toggle->setObjectName(QStringLiteral("backupSyncButtonSwitch"));
        OvItemOptions button;
        button.tip = QStringLiteral("实时了解同步状态，黄点表示有修改未同步至云端");
        button.isLarge = true;
        button.child = toggle;
        auto *buttonItem = new OvItem(QStringLiteral("显示写作页面同步按钮"), button);
        layout->addWidget(new OvCard(QStringLiteral("同步"), false, {nowItem, buttonItem}));

        OvItemOptions import;
        import.tip = QStringLiteral("选择ov备份文件进行作品恢复");
        import.isLarge = true;
        import.child = new OvItemArrow();
        import.onTap =
            [] { TaskUtils::fireAndForget(OvFileUtils::importOvFileBySelect(), QStringLiteral("backup import")); };
        auto *importItem = new OvItem(QStringLiteral("导入作品"), import);
        importItem->setObjectName(QStringLiteral("backupImport"));
        layout->addWidget(new OvCard(QStringLiteral("恢复"), false, {importItem}));
        // Pushes the cards to the top when the window is taller than they are.
        layout->addStretch(1);
        return column;
});
QScrollArea *scroll = OvScrollColumn::wrap(cards);
OvPageOptions options;
options.header = new OvTitleBar(QStringLiteral("同步备份"));
return new OvPage(scroll, options);
}
