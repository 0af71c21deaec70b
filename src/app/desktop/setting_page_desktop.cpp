/*
 * Lays out the settings as a scrolling column of titled rows. onBuild() asks one build method per
 * row, and each of these makes its content and passes it to buildItem(), which adds the title and
 * the alignment. The page keeps no setting itself: the lock radios and the update link sit in
 * OvObx builders that watch shared observables, while taps only start dialogs, an update check or
 * the browser.
 */
#include "desktop/setting_page_desktop.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/config/app_update_utils.h"
#include "core/config/app_utils.h"
#include "core/http/urls.h"
#include "core/setting/setting_utils.h"
#include "core/user/user_utils.h"
#include "core/utils/open_utils.h"
#include "core/utils/task_utils.h"
#include "desktop/agreement_utils.h"
#include "pages/lock_page/lock_code_dialogs.h"
#include "pages/lock_page/lock_utils.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_divider/ov_divider.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// The round mark of a radio: a ring in the main colour around a filled dot when selected, a plain ring otherwise.
class RadioMark final : public QWidget
{
public:
    explicit RadioMark(bool selected)
        : m_selected(selected)
    {
        setFixedSize(13, 13);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const OvBaseTheme c = OvThemeUtils::getColors(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is 1 px wide and centred on the path, so the path lies half a pixel inside the
        // widget: the 13 px box gives a 12 px ring whose outer edge just touches the border
        // instead of being cut off.
        const QRectF ring = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(m_selected ? c.theme : c.checkBorder, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(c.theme);
            // The dot is 12 - 4 = 8 px across. The inner edge of the ring's stroke has a radius of
            // 5.5 and the dot one of 4, which leaves a gap of 1.5 px.
            painter.drawEllipse(ring.adjusted(2, 2, -2, -2));
        }
    }

private:
    bool m_selected;
};

// Serves both the plain texts and the links of the page; a text becomes a link by getting a
// handler.
OvText *text(const QString &value, qreal size, const QColor &color, int weight = 400, std::function<void()> onTap = {})
{
    OvTextOptions options;
    options.fontSize = size;
    options.color = color;
    options.fontWeight = weight;
    options.onTap = std::move(onTap);
    return new OvText(value, options);
}

// A line that can be selected and copied with the standard menu.
QLabel *selectableLine(const QString &value, const QColor &color)
{
    auto *label = new QLabel(value);
    // Without this QLabel guesses the format, and a value that looks like markup would be rendered
    // instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(OvFontUtils::px(13));
    // QLabel draws plain text in the palette's WindowText colour. The palette is copied, changed
    // and set back because palette() gives only a read-only reference.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The box carries the 6 px above and below the line, because the column that holds the rows has no
// spacing of its own.
QWidget *divider()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->addWidget(new OvDivider);
    return box;
}

} // namespace

SettingPageDesktop::SettingPageDesktop(QWidget *parent)
    : OvStatefulView(parent)
{
    setObjectName(QStringLiteral("settingPageDesktop"));
}

QString SettingPageDesktop::versionText()
{
    // The Linux build says so where the makers' text names its own platform.
    return QStringLiteral("墨舟") + QStringLiteral(" for Linux ") + QStringLiteral("v") + AppUtils::appVersion();
}

// The radio does not watch anything: it shows the selected value it was built with, and a change
// becomes visible only when the caller builds a new one, as the OvObx in buildLockRow() does.
QWidget *SettingPageDesktop::buildRadio(bool selected, const QString &label, std::function<void()> onTap)
{
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new RadioMark(selected));
    // A static method has no view of its own to ask for colours, hence the null widget.
    OvText *labelText = text(label, 12, OvThemeUtils::getColors(nullptr).text00);
    // The label lets the mouse through, so a press on the text reaches the container below, whose
    // one handler serves mark and label alike.
    labelText->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(labelText);
    OvContainerOptions options;
    options.child = content;
    options.onTap = std::move(onTap);
    auto *radio = new OvContainer(options);
    radio->setObjectName(label);
    radio->setProperty("selected", selected);
    return radio;
}

QWidget *SettingPageDesktop::onBuild()
{
    const OvBaseTheme c = colors();
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("settingColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(32, 10, 20, 10);
    layout->setSpacing(0);
    layout->addWidget(buildLockRow());
    layout->addWidget(divider());
    layout->addWidget(buildVersionRow());
    layout->addWidget(buildPolicyRow());
    layout->addWidget(divider());
    layout->addWidget(buildAboutRow());
    layout->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The column follows the size of the viewport. This gives the stretch at its end the spare
    // height to take up, so the rows stay together at the top of a tall window.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = scroll->palette();
    palette.setColor(QPalette::Window, c.cardFF);
    // The viewport covers the inside of the scroll area, so the card colour is set there; auto
    // fill then paints it from the palette's Window role.
    scroll->viewport()->setPalette(palette);
    scroll->viewport()->setAutoFillBackground(true);
    column->setAutoFillBackground(false);
    scroll->setWidget(column);
    return scroll;
}

// The fixed title width makes the contents of all rows start at the same place: 32 px of column
// margin plus 110 px of title puts them at 142 px. Pass centred for content of a single line, and
// false for stacked lines, where the title then stands level with the top of the content.
QWidget *SettingPageDesktop::buildItem(QWidget *content, bool centred, const QString &title)
{
    const OvBaseTheme c = colors();
    OvText *titleText = text(title, 13.5, c.text33, 700);
    titleText->setFixedWidth(110);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("settingRow_") + title);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(0);
    const Qt::Alignment align = centred ? Qt::AlignVCenter : Qt::AlignTop;
    layout->addWidget(titleText, 0, align);
    layout->addWidget(content, 1, align);
    if (centred) {
        // Equal heights for title and content make each centred row 16 + 20 + 16 = 52 px high,
        // whatever the font sizes in it. Content higher than 20 px would be squeezed, which is why
        // the stacked rows skip this.
        titleText->setFixedHeight(20);
        content->setFixedHeight(20);
    }
    return row;
}

QWidget *SettingPageDesktop::buildLockRow()
{
    // The builder covers only the radios, so a change of the lock redraws them and leaves the row
    // and its title in place.
    auto *radios = new OvObx([](OvObx &obx) -> QWidget * {
        // The state itself is read through LockUtils; the watch on the stored password is what
        // gets the radios built again after a lock code dialog has changed it.
        obx.watch(SettingUtils::lockPassword().observable());
        const bool locked = LockUtils::isOpenLock();
        auto *box = new QWidget;
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(30);
        // The lock code dialogs change the setting; the radios follow it, never their own taps.
        layout->addWidget(buildRadio(locked, QStringLiteral("开启"), [] {
            // The lock is asked again at the moment of the tap instead of using the value from the
            // build, and a tap on the choice already in force starts nothing. The other radio
            // mirrors this.
            if (!LockUtils::isOpenLock())
                LockOpenPage::start();
        }));
        layout->addWidget(buildRadio(!locked, QStringLiteral("关闭"), [] {
            if (LockUtils::isOpenLock())
                LockClosePage::start();
        }));
        layout->addStretch(1);
        return box;
    });
    return buildItem(radios, true, QStringLiteral("应用锁"));
}

QWidget *SettingPageDesktop::buildVersionRow()
{
    const OvBaseTheme c = colors();
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    OvText *version = text(versionText(), 13, c.text33);
    version->setObjectName(QStringLiteral("settingVersion"));
    layout->addWidget(version);
    // The update link has a builder of its own, so a change of needUpdateApp() swaps its wording
    // and colour without touching the version text or the notes link beside it.
    auto *update = new OvObx([](OvObx &obx) -> QWidget * {
        const bool needUpdate = obx.watch(AppUpdateUtils::needUpdateApp());
        const QColor color = needUpdate ? QColor::fromRgba(updateColor) : obx.colors().theme;
        // Only wording and colour depend on needUpdate; a tap starts the same check in both cases.
        // The check is a task and a tap handler cannot wait for it, so it is started and left to
        // run.
        OvText *t = text(needUpdate ? QStringLiteral("立即升级") : QStringLiteral("检查更新"), 12.5, color, 700,
            [] { TaskUtils::fireAndForget(AppUpdateUtils::check(true), QStringLiteral("update check")); });
        t->setObjectName(QStringLiteral("settingUpdate"));
        return t;
    });
    layout->addWidget(update);
    OvText *notes = text(QStringLiteral("查看版本说明"), 13, c.theme, 700,
        [] { OpenUtils::openBrowser(Urls::versionInfo().toString()); });
    notes->setObjectName(QStringLiteral("settingVersionNotes"));
    layout->addWidget(notes);
    layout->addStretch(1);
    return buildItem(box, true, QStringLiteral("版本号"));
}

QWidget *SettingPageDesktop::buildPolicyRow()
{
    const OvBaseTheme c = colors();
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    OvText *privacy = text(QStringLiteral("《隐私政策》"), 13, c.theme, 400,
        [] { OpenUtils::openBrowser(AgreementUtils::pageAddress(QString::fromLatin1(AgreementUtils::privacyPath))); });
    privacy->setObjectName(QStringLiteral("settingPrivacy"));
    OvText *agreement = text(QStringLiteral("《用户服务协议》"), 13, c.theme, 400, [] {
        OpenUtils::openBrowser(AgreementUtils::pageAddress(QString::fromLatin1(AgreementUtils::userAgreementPath)));
    });
    agreement->setObjectName(QStringLiteral("settingUserAgreement"));
    // With an alignment the layout keeps each link at the width of its text. Without it the links
    // would fill the row, and the blank space to their right would belong to them too.
    layout->addWidget(privacy, 0, Qt::AlignLeft);
    layout->addWidget(agreement, 0, Qt::AlignLeft);
    // Two links stand one above the other, so the row is aligned to the top.
    return buildItem(box, false, QStringLiteral("政策与协议"));
}

QWidget *SettingPageDesktop::buildAboutRow()
{
    const OvBaseTheme c = colors();
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The account name is Chinese text in UTF-8 and needs fromUtf8(); the mail address further
    // down is converted as Latin-1.
    layout->addWidget(selectableLine(QStringLiteral("微信公众号：") + QString::fromUtf8(wechatAccount), c.text33));
    // Read once and used for both the shown text and the tap, so the browser opens exactly the
    // address on display. The handler holds its own copy, as it runs after this method has
    // returned.
    const QString site = Urls::website().toString();
    OvText *website
        = text(QStringLiteral("墨舟官网：") + site, 13, c.text33, 400, [site] { OpenUtils::openBrowser(site); });
    website->setObjectName(QStringLiteral("settingWebsite"));
    layout->addWidget(website, 0, Qt::AlignLeft);
    layout->addWidget(
        selectableLine(QStringLiteral("邮箱地址：") + QString::fromLatin1(UserUtils::supportEmail), c.text33));
    return buildItem(box, false, QStringLiteral("关于我们"));
}
