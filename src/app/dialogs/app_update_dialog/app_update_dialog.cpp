/*
 * Shows an available update and follows its download. install() registers an opener with
 * AppUpdateUtils and has to run before that class can bring up this dialog; the opener calls
 * show(), which displays an AppUpdateDialog with header, release text and UpdateFooter. Only the
 * footer watches the shared download status and progress, so each step redraws the bar, the
 * percentage and the buttons while the text above stays. The bean travels by copy from the dialog
 * to the footer and on to the confirm handler.
 */
#include "dialogs/app_update_dialog/app_update_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/config/app_update_utils.h"
#include "core/http/urls.h"
#include "core/utils/open_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_text.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

// A fixed colour, not one of the theme's, so the website link looks the same in each theme.
const QColor s_linkColor = QColor::fromRgba(0xFFFAAD14);

// A bar 5 high filled to a share of its width.
class ProgressBar final : public QWidget
{
public:
    // The share is held within 0 to 1, so the fill cannot run past the track: 1.2 draws a full bar
    // and a negative value an empty one.
    ProgressBar(double share, QColor fill, QColor track)
        : m_share(qBound(0.0, share, 1.0))
        , m_fill(fill)
        , m_track(track)
    {
        setObjectName(QStringLiteral("appUpdateProgress"));
        setFixedHeight(5);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    double share() const { return m_share; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF all = rect();
        painter.setBrush(m_track);
        painter.drawRoundedRect(all, 2.5, 2.5);
        painter.setBrush(m_fill);
        // The fill is drawn over the track from its left end: a share of 0.25 on a bar 400 px wide
        // covers 100 px. The radius of 2.5 is half the height, which rounds the ends fully.
        painter.drawRoundedRect(QRectF(all.topLeft(), QSizeF(all.width() * m_share, all.height())), 2.5, 2.5);
    }

private:
    double m_share;
    QColor m_fill;
    QColor m_track;
};

QPushButton *makeButton(const QString &text, bool filled, const OvBaseTheme &c)
{
    auto *button = new QPushButton(text);
    button->setFont(OvFontUtils::px(13));
    button->setCursor(Qt::PointingHandCursor);
    // Both forms come out the same size: the outlined one has 1 px less padding on each side, 5
    // and 17 against 6 and 18, to make up for its 1 px border. HexArgb keeps the alpha of the
    // theme colours in the style sheet.
    const QString style = filled
        ? QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:4px;padding:6px 18px;}")
              .arg(c.theme.name(QColor::HexArgb), c.textFF.name(QColor::HexArgb))
        : QStringLiteral("QPushButton{background:transparent;color:%1;border:1px solid %2;border-radius:4px;"
                         "padding:5px 17px;}")
              .arg(c.text66.name(QColor::HexArgb), c.borderCC.name(QColor::HexArgb));
    button->setStyleSheet(style);
    return button;
}

// The footer follows the download as it goes; only it is rebuilt on every step of the progress.
class UpdateFooter final : public OvStatelessView
{
public:
    // closeTarget is the widget handed to DialogUtils::close(), here the AppUpdateDialog around
    // the footer and not the footer itself.
    UpdateFooter(AppUpdateBean bean, QWidget *closeTarget)
        : m_bean(std::move(bean))
        , m_closeTarget(closeTarget)
    {
        setObjectName(QStringLiteral("appUpdateFooter"));
    }

protected:
    QWidget *onBuild() override
    {
        const OvBaseTheme c = colors();
        // Both values are watched, so a change of either builds the footer anew, bar and buttons
        // included. Nothing worth keeping may therefore live in its child widgets.
        const DownloadStatus status = watch(AppUpdateUtils::status());
        const double progress = watch(AppUpdateUtils::progress());

        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(26, 0, 26, 24);
        column->setSpacing(14);

        auto *progressRow = new QHBoxLayout;
        progressRow->setSpacing(8);
        progressRow->addWidget(new ProgressBar(progress, c.theme, c.fillEE), 1);
        auto *percent = OvDialogText::label(
            AppUpdateDialog::percentText(progress), OvFontUtils::px(13), c.text66, Qt::AlignRight | Qt::AlignVCenter, false);
        percent->setObjectName(QStringLiteral("appUpdatePercent"));
        // The text grows from 0.00% to 100.00%. The fixed width keeps the bar beside it, which
        // takes the rest of the row, from changing length on the way.
        percent->setFixedWidth(66);
        progressRow->addWidget(percent);
        column->addLayout(progressRow);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        auto *link = new QPushButton(QStringLiteral("升级遇到问题，去官网下载"));
        link->setObjectName(QStringLiteral("appUpdateWebsite"));
        link->setFont(OvFontUtils::px(13));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%1;padding:0;}")
                                .arg(s_linkColor.name(QColor::HexArgb)));
        connect(link, &QPushButton::clicked, link, [] { OpenUtils::openBrowser(Urls::website().toString()); });
        buttons->addWidget(link);
        buttons->addStretch(1);

        // The button to put the update off is left out while a download runs. As the status is
        // watched, it comes back with the next build once the download has ended or stopped.
        if (status != DownloadStatus::Downloading) {
            auto *later = makeButton(QStringLiteral("以后再说"), false, c);
            later->setObjectName(QStringLiteral("appUpdateLater"));
            // The handler holds a guarded pointer of its own instead of reaching through the
            // footer. It turns null when the dialog is deleted, and the press then does nothing.
            QPointer<QWidget> target = m_closeTarget;
            connect(later, &QPushButton::clicked, later, [target] {
                if (target)
                    DialogUtils::close(target);
            });
            buttons->addWidget(later);
        }
        // This button is there in each status, also during a download. Its wording is asked for
        // again on every build, and onTapConfirmButton() decides what a press does.
        auto *confirm = makeButton(AppUpdateUtils::getConfirmText(), true, c);
        confirm->setObjectName(QStringLiteral("appUpdateConfirm"));
        // A copy for the handler, so the task it starts does not read from a footer that may be
        // gone by then.
        const AppUpdateBean bean = m_bean;
        connect(confirm, &QPushButton::clicked, confirm, [bean] {
            TaskUtils::fireAndForget(AppUpdateUtils::onTapConfirmButton(bean), QStringLiteral("update download"));
        });
        buttons->addWidget(confirm);
        column->addLayout(buttons);
        return box;
    }

private:
    AppUpdateBean m_bean;
    QPointer<QWidget> m_closeTarget;
};

} // namespace

AppUpdateDialog::AppUpdateDialog(AppUpdateBean bean, QWidget *parent)
    : OvStatelessView(parent)
    , m_bean(std::move(bean))
{
    setObjectName(QStringLiteral("appUpdateDialog"));
}

QCoro::Task<QVariant> AppUpdateDialog::show(AppUpdateBean bean)
{
    DialogUtils::CenterOptions options;
    // With dismissal turned off, putting the update off goes through the footer's own button and
    // not through a stray press beside the dialog.
    options.isDismissible = false;
    return DialogUtils::showCenterDialog(new AppUpdateDialog(std::move(bean)), options);
}

void AppUpdateDialog::install()
{
    // The opener is an ordinary callback and cannot wait for a task, so the dialog is started and
    // its result dropped. show() takes the bean by value, which frees it from the reference passed
    // in here.
    AppUpdateUtils::setDialogOpener([](const AppUpdateBean &bean) {
        TaskUtils::fireAndForget(AppUpdateDialog::show(bean), QStringLiteral("update dialog"));
    });
}

QString AppUpdateDialog::percentText(double progress)
{
    // Uses the same limits as ProgressBar, so text and bar agree: 0.4567 gives 45.67%, 1.7 gives
    // 100.00% and -1 gives 0.00%.
    return QString::number(qBound(0.0, progress, 1.0) * 100, 'f', 2) + QLatin1Char('%');
}

QWidget *AppUpdateDialog::onBuild()
{
    const OvBaseTheme c = colors();

    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(26, 24, 26, 0);
    headerRow->setSpacing(8);
    headerRow->addWidget(new OvSvg(QStringLiteral("assets/icons/ic_common_warn.svg"), std::nullopt, 18, 18));
    auto *title = OvDialogText::label(QStringLiteral("发现新版本v") + m_bean.version, OvFontUtils::px(15.5, 700), c.text33,
        Qt::AlignLeft | Qt::AlignVCenter, false);
    title->setObjectName(QStringLiteral("appUpdateTitle"));
    headerRow->addWidget(title);
    auto *size = OvDialogText::label(m_bean.size, OvFontUtils::px(14), c.text99, Qt::AlignLeft | Qt::AlignVCenter, false);
    headerRow->addWidget(size);
    headerRow->addStretch(1);

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(26, 20, 26, 16);
    auto *info = new OvDialogParagraph(m_bean.info, OvFontUtils::px(14), c.text66, 1.8, Qt::AlignLeft | Qt::AlignTop, false);
    info->setObjectName(QStringLiteral("appUpdateInfo"));
    bodyLayout->addWidget(info);

    OvDialog::Options options;
    options.header = header;
    // The footer gets its own copy of the bean, and this view as the widget to close.
    options.footer = new UpdateFooter(m_bean, this);
    options.width = width;
    return new OvDialog(body, options);
}
