/*
 * Presents files in a centred dialog, with one card per path showing the file's name and folder.
 * One action opens the containing folders, another puts the paths on the clipboard, and the footer
 * button only closes the dialog. onBuild() assembles header, body and footer; the button callbacks
 * lead back to the dialog through guarded pointers. Both actions close the dialog when they
 * finish, except when a folder cannot be opened.
 */
#include "widgets/ov_share/ov_share_dialog.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/ui/ui_bridge.h"
#include "platform/linux/linux_share.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_footer.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcShareDialog, "plumeo.share_dialog")

} // namespace

OvShareDialog::OvShareDialog(QStringList paths, QString text, QWidget *parent)
    : OvStatelessView(parent)
    , m_paths(std::move(paths))
    , m_text(std::move(text))
{
    setObjectName(QStringLiteral("ovShareDialog"));
}

QCoro::Task<> OvShareDialog::show(QStringList paths, QString text)
{
    co_await DialogUtils::showCenterDialog(new OvShareDialog(std::move(paths), std::move(text)));
}

QStringList OvShareDialog::folders() const
{
    return LinuxShare::foldersOf(m_paths);
}

void OvShareDialog::openFolders()
{
    for (const QString &folder : folders()) {
        // The first failure ends the loop and leaves the dialog open, so the paths can still be
        // copied. If the second of three folders fails, the first has already been opened and the
        // third is not tried.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
            qCWarning(lcShareDialog).noquote() << "cannot open the folder" << folder;
            UiBridge::toast(QStringLiteral("无法打开文件夹：") + QDir::toNativeSeparators(folder));
            return;
        }
    }
    DialogUtils::close(this);
}

void OvShareDialog::copyPaths()
{
    QStringList native;
    for (const QString &path : m_paths)
        native << QDir::toNativeSeparators(path);
    // One path per line with no newline after the last, so a single file gives just its path. The
    // text replaces what the clipboard held.
    QGuiApplication::clipboard()->setText(native.join(QLatin1Char('\n')));
    UiBridge::toast(QStringLiteral("已复制文件路径"));
    DialogUtils::close(this);
}

QWidget *OvShareDialog::onBuild()
{
    OvDialog::Options options;
    options.header = buildHeader();
    // The callback is stored outside the dialog object, so it holds a guarded pointer and does
    // nothing once the dialog is gone.
    options.footer
        = OvDialogFooter::oneButton(colors(), 0.5, QStringLiteral("完成"), [self = QPointer<OvShareDialog>(this)] {
              if (self)
                  DialogUtils::close(self);
          });
    return new OvDialog(buildBody(), options);
}

QWidget *OvShareDialog::buildHeader()
{
    OvTextOptions options;
    options.fontSize = 17;
    options.fontWeight = 700;
    options.color = colors().text33;
    options.textAlign = Qt::AlignHCenter;
    options.padding = QMargins(16, 18, 16, 4);
    return new OvText(QStringLiteral("分享"), options);
}

// Cards follow the order of the paths, and a path listed twice gets two cards. The body adds no
// scroll area of its own, so its height grows with each file.
QWidget *OvShareDialog::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 10, 20, 18);
    column->setSpacing(10);
    OvTextOptions note;
    note.fontSize = OvFontUtils::autoScale(13);
    note.color = colors().text99;
    note.textAlign = Qt::AlignHCenter;
    column->addWidget(new OvText(QStringLiteral("文件已生成，可从文件夹中发送或复制路径"), note));
    for (const QString &path : m_paths)
        column->addWidget(buildFile(path));
    column->addSpacing(4);
    column->addWidget(buildActions());
    return body;
}

QWidget *OvShareDialog::buildFile(const QString &path)
{
    const OvBaseTheme c = colors();
    // Name and folder are taken from the path itself, so the file need not exist:
    // "/data/out/a.png" shows "a.png" above "/data/out". A relative path is resolved against the
    // current directory.
    const QFileInfo info(path);
    auto *card = new QWidget;
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(new OvSvg(QStringLiteral("assets/icons/ic_common_file.png"), c.theme, 26, 26), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    OvTextOptions name;
    name.fontSize = OvFontUtils::autoScale(15.5);
    name.color = c.text33;
    name.maxLines = 2;
    auto *nameText = new OvText(info.fileName(), name);
    // Object names allow lookup with findChild(). With several files the same name occurs once per
    // card, so findChildren() is needed to reach them all.
    nameText->setObjectName(QStringLiteral("shareFileName"));
    texts->addWidget(nameText);
    OvTextOptions folder;
    folder.fontSize = OvFontUtils::autoScale(12.5);
    folder.color = c.text99;
    folder.maxLines = 3;
    auto *folderText = new OvText(QDir::toNativeSeparators(info.absolutePath()), folder);
    folderText->setObjectName(QStringLiteral("shareFileFolder"));
    texts->addWidget(folderText);
    // The stretch gives the text column the width left beside the icon, so long names wrap there
    // and not at the icon's expense.
    row->addLayout(texts, 1);
    return new OvContainer({.child = card, .color = c.itemBgF4, .borderRadius = 8});
}

QWidget *OvShareDialog::buildActions()
{
    const OvBaseTheme c = colors();
    QPointer<OvShareDialog> self(this);
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Settings common to both buttons; each takes a copy below and adds its colours and action, so
    // a change of height or font here keeps the two alike.
    OvTextOptions button;
    button.fontSize = OvFontUtils::autoScale(15);
    // Rounded after scaling, so the height is a whole number of pixels.
    button.boxHeight = qRound(OvFontUtils::autoScale(38));
    button.borderRadius = 4;
    button.alignment = Qt::AlignCenter;
    button.textAlign = Qt::AlignHCenter;

    OvTextOptions open = button;
    open.color = QColor(Qt::white);
    open.backgroundColor = c.theme;
    open.pressBackgroundColor = c.theme.darker(115);
    open.onTap = [self] {
        if (self)
            self->openFolders();
    };
    auto *openButton = new OvText(QStringLiteral("打开所在文件夹"), open);
    openButton->setObjectName(QStringLiteral("shareOpenFolder"));
    // Both buttons have stretch 1 and share the row evenly as far as their minimum widths allow:
    // 312 px less the 12 px gap leaves 150 px each.
    row->addWidget(openButton, 1);

    OvTextOptions copy = button;
    copy.color = c.theme;
    copy.borderColor = c.theme;
    copy.pressBackgroundColor = c.hoverF4;
    copy.onTap = [self] {
        if (self)
            self->copyPaths();
    };
    auto *copyButton = new OvText(QStringLiteral("复制路径"), copy);
    copyButton->setObjectName(QStringLiteral("shareCopyPath"));
    row->addWidget(copyButton, 1);
    return actions;
}
