/*
 * Shows one chapter as a scrollable picture with round save, share and cancel buttons floating
 * above it. Each build subscribes to the settings the picture depends on and lays out a new
 * SharePicture, wrapped in an OvScreenshot tied to the page's controller. Saving and sharing hand
 * that same controller to the share layer through a PageSource, which may outlive the page. The
 * controller is created once in the constructor, so it stays the same when the picture is
 * replaced.
 */
#include "pages/share_image_page/share_image_page.h"

#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "core/font/font_setting_utils.h"
#include "core/services/screen_utils.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/share_utils.h"
#include "core/utils/task_utils.h"
#include "pages/share_image_page/share_picture.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_screenshot/ov_screenshot.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// The capture handed to the share layer, for as long as the page's controller lives.
class PageSource final : public ScreenshotSource
{
public:
    explicit PageSource(ScreenshotController *controller)
        : m_controller(controller)
    { }

    // Gives no image once the controller has been destroyed, which happens with the page that owns
    // it; a share task still running then gets an empty result instead of a dangling pointer.
    QCoro::Task<std::optional<QByteArray>> capture() override
    {
        QPointer<ScreenshotController> controller = m_controller;
        if (!controller)
            co_return std::nullopt;
        co_return co_await controller->capture();
    }

private:
    QPointer<ScreenshotController> m_controller;
};

// The scroll view of the picture: the picture is laid out again at the view's width.
class PictureScroll final : public QScrollArea
{
public:
    explicit PictureScroll(SharePicture *picture)
        : m_picture(picture)
    {
        setObjectName(QStringLiteral("sharePictureScroll"));
        setFrameShape(QFrame::NoFrame);
        // No sideways scrolling is needed, since the picture is laid out to the width of the
        // viewport.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The base class goes first so that the viewport already has its new size when the widths
        // are compared below.
        QScrollArea::resizeEvent(event);
        // A relayout also loads the background again and breaks the whole text anew, so it is
        // skipped when the width already matches, as on a change of height alone.
        if (m_picture && m_picture->width() != viewport()->width())
            m_picture->relayout(viewport()->width());
    }

private:
    QPointer<SharePicture> m_picture;
};

} // namespace

ShareImagePage::ShareImagePage(std::optional<Book> book, Article article, QWidget *parent)
    : OvStatefulView(parent)
    , m_book(std::move(book))
    , m_article(std::move(article))
    , m_screenshotController(new ScreenshotController(this))
{
    setObjectName(QStringLiteral("shareImagePage"));
}

// Without a navigator nothing opens and no page is created. The page is handed to the navigator
// without a parent.
void ShareImagePage::start(std::optional<Book> book, Article article)
{
    if (OvNavigator *navigator = DialogUtils::navigator())
        navigator->pushPage(new ShareImagePage(std::move(book), std::move(article)));
}

QString ShareImagePage::cutToast(qint64 shownWords)
{
    return QStringLiteral("文章过长，图片只收录了前 %1 字").arg(shownWords);
}

SharePicture *ShareImagePage::picture() const
{
    return m_picture;
}

void ShareImagePage::onInit()
{
    // The count follows the text-only setting, and the limit itself is still accepted: 10000 words
    // give no warning, 10001 do.
    if (m_article.getWordsNumBySetting(SettingUtils::isOnlyTextMode().getValue()) > manyWords)
        UiBridge::toastLong(QString::fromUtf8(manyWordsWarning));
}

void ShareImagePage::save()
{
    // The task runs on after this returns, so the source is shared and not a local object: it has
    // to stay alive until the capture is done, even if the page is closed meanwhile.
    TaskUtils::fireAndForget(ShareUtils::saveScreenshot(std::make_shared<PageSource>(m_screenshotController)),
        QStringLiteral("chapter picture: save"));
}

void ShareImagePage::share()
{
    TaskUtils::fireAndForget(ShareUtils::shareScreenshot(std::make_shared<PageSource>(m_screenshotController)),
        QStringLiteral("chapter picture: share"));
}

QWidget *ShareImagePage::buildButton(const QString &caption, std::function<void()> action)
{
    OvTextOptions text;
    // The caption keeps its size under text scaling because the button around it has a fixed size.
    text.noScale = true;
    text.fontSize = 14;
    text.color = QColor(Qt::white);
    // A radius of half the side turns the 60 by 60 box into a circle. The fill is black at alpha
    // 0xAA, 170 of 255, so the picture shows through about a third.
    auto *button = new OvContainer({
        .child = new OvText(caption, text),
        .width = buttonSize,
        .height = buttonSize,
        .color = QColor::fromRgba(0xAA000000),
        .alignment = Qt::AlignCenter,
        .borderRadius = buttonSize / 2.0,
        .onTap = std::move(action),
    });
    button->setObjectName(QStringLiteral("shareImageButton"));
    return button;
}

QWidget *ShareImagePage::onBuild()
{
    // Every look setting the picture reads builds it again.
    const QList<const ObservableBase *> looks{
        &SettingUtils::editorFontSize().observable(),
        &SettingUtils::editorFontItalic().observable(),
        &SettingUtils::editorFontUnderline().observable(),
        &SettingUtils::ovFontWeight().observable(),
        &SettingUtils::editorFontColor().observable(),
        &SettingUtils::editorFontColorDark().observable(),
        &SettingUtils::editorLayoutRowSpacing().observable(),
        &SettingUtils::editorLayoutFontSpacing().observable(),
        &SettingEditorLayoutHorizontalPadding::setting().observable(),
        &SettingUtils::editorPortraitBg().observable(),
        &SettingUtils::editorLandscapeBg().observable(),
        &SettingUtils::editorPortraitBgDark().observable(),
        &SettingUtils::editorLandscapeBgDark().observable(),
        &SettingUtils::isOnlyTextMode().observable(),
        &OvThemeUtils::appTheme(),
        &FontSettingUtils::editorFontFamily(),
        &FontSettingUtils::editorFontFamilyFallback(),
    };
    // SharePicture reads these settings itself but does not watch them, so a new setting used in
    // its layout or painting must be added to the list above as well.
    for (const ObservableBase *look : looks)
        subscribe(*look);

    // The native window may not exist yet; the widget's own ratio then stands in. The ratio
    // matters for more than sharpness: SharePicture derives from it how tall the picture may
    // become.
    const QWindow *window = this->window() ? this->window()->windowHandle() : nullptr;
    const qreal ratio = window ? window->devicePixelRatio() : devicePixelRatioF();
    // An empty screen size falls back to the page's current size.
    const QSizeF windowSize = ScreenUtils::getScreenSize().isEmpty() ? QSizeF(size()) : ScreenUtils::getScreenSize();
    m_picture = new SharePicture(m_book, m_article, windowSize, ratio);
    auto *scroll = new PictureScroll(m_picture);
    scroll->setWidget(new OvScreenshot(m_picture, m_screenshotController));
    // The picture lays itself out in its constructor, so the cut is already known here. The flag
    // keeps the toast to one per page, though every change of a look setting builds again.
    if (m_picture->isTextCut() && !m_cutShown) {
        m_cutShown = true;
        UiBridge::toastLong(cutToast(m_picture->shownWords()));
    }

    auto *body = new QWidget;
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(scroll, 0, 0);
    auto *buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("shareImageButtons"));
    auto *column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, buttonsRight, buttonsBottom);
    column->setSpacing(buttonGap);
    // The buttons' actions hold a guarded pointer, so a tap that arrives after the page is gone
    // does nothing.
    QPointer<ShareImagePage> self(this);
    column->addWidget(buildButton(QStringLiteral("保存"), [self] {
        if (self)
            self->save();
    }));
    column->addWidget(buildButton(QStringLiteral("分享"), [self] {
        if (self)
            self->share();
    }));
    column->addWidget(buildButton(QStringLiteral("取消"), [self] {
        if (self)
            OvNavigator::back(self);
    }));
    // The buttons share the grid cell of the scroll view, which places them over its bottom right
    // corner; raising them keeps them on top of it.
    grid->addWidget(buttons, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    buttons->raise();

    OvPage::Options options;
    options.fitNavBar = true;
    return new OvPage(body, options);
}
