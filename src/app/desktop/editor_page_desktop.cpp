/*
 * Puts together the desktop editing screen of one book and keeps it in step with the settings and
 * the book's logic. The constructor makes the background and the logic, onInit starts the
 * asynchronous work and the key filter, and onBuild makes the widget tree once; later changes of
 * colours or widths arrive as signals that repaint or resize that same tree. Widths go round in a
 * circle: a drag stores a new width, and the setting's change signal sets it on the body.
 * Coroutines and stored callbacks reach the screen and the logic through weak pointers, since
 * either may be gone when they run.
 */
#include "desktop/editor_page_desktop.h"

#include <chrono>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include "core/helper/article_helper.h"
#include "core/logic/logic_utils.h"
#include "core/setting/setting_editor_colors.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/sync/sync_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "desktop/editor_bar_area.h"
#include "desktop/editor_page_desktop_body.h"
#include "desktop/editor_page_desktop_tab_views.h"
#include "desktop/editor_tab_bar_desktop.h"
#include "desktop/editor_title_bar_desktop.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/catalog_view/catalog_view.h"
#include "pages/editor_page/editor_bg.h"
#include "pages/editor_page/find_replace_bar.h"
#include "pages/editor_page/quick_input_bar.h"
#include "pages/editor_setting_page/editor_history_desktop.h"
#include "pages/editor_setting_page/editor_more_desktop.h"
#include "pages/editor_setting_page/editor_right_area.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_drag_to_move.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

bool isDark()
{
    return OvThemeUtils::isDarkMode();
}

// Read afresh on each call, so a repaint is enough to show a new bar colour or a change between
// light and dark mode.
QColor barColor()
{
    return SettingEditorBarColor::getValue(isDark());
}

QColor borderColor()
{
    return SettingEditorBorderColor::getValue(isDark());
}

// The setting holds the colour as a number whose low 32 bits are alpha, red, green and blue.
// fromRgba keeps the alpha, so a stored 0x80FF0000 gives red at about half opacity, not solid red.
QColor editorFontColor()
{
    return QColor::fromRgba(quint32(
        isDark() ? SettingUtils::editorFontColorDark().getValue() : SettingUtils::editorFontColor().getValue()));
}

// The editor background of the mode shown: a colour, or (a picture, drawn by the background view) the default.
QColor editorBackground()
{
    const QString value
        = isDark() ? SettingUtils::editorLandscapeBgDark().getValue() : SettingUtils::editorLandscapeBg().getValue();
    bool ok = false;
    const qint64 argb = value.toLongLong(&ok);
    if (ok)
        return QColor::fromRgba(quint32(argb));
    return isDark() ? QColor::fromRgba(0xFF1A1A1C) : QColor::fromRgba(0xFFF5F6F9);
}

// A box in the bar colour: the title bar, the side areas and the bottom bar lie on these.
class BarBox final : public QWidget
{
public:
    explicit BarBox(QWidget *parent = nullptr)
        : QWidget(parent)
    { }

protected:
    // The fill is blended over what lies behind the box, so a translucent bar colour lets the
    // editor background through.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), barColor());
    }
};

// A 1-pixel line in the border colour.
class BorderLine final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), borderColor());
    }
};

} // namespace

EditorPageDesktop::EditorPageDesktop(
    const Book &book, std::optional<QString> articleId, std::optional<QString> searchKey, QWidget *parent)
    : OvStatefulView(parent)
    , m_articleId(std::move(articleId))
    , m_searchKey(std::move(searchKey))
{
    setObjectName(QStringLiteral("editorPageDesktop"));
    // Behind everything: it shows through the centre and through translucent bars.
    m_background = new EditorBg(this);
    m_background->setObjectName(QStringLiteral("editorBg"));
    m_background->lower();
    // Registering starts the logic: font list, book row, catalogue trees, event reactions.
    m_bookLogic = LogicUtils::putByType(new BookLogic(book), this);
}

EditorPageDesktop::~EditorPageDesktop()
{
    // Covers a screen destroyed without onDispose having run. Removing a filter that is no longer
    // installed does nothing, so both places may do it.
    qApp->removeEventFilter(this);
}

// Returns null, and makes no screen, when there is no navigator to push it on; otherwise the route
// that pushPage gives.
OvRoute *EditorPageDesktop::start(const Book &book, std::optional<QString> articleId, std::optional<QString> searchKey)
{
    OvNavigator *navigator = App::navigatorKey()->currentState();
    if (!navigator)
        return nullptr;
    return navigator->pushPage(new EditorPageDesktop(book, std::move(articleId), std::move(searchKey)));
}

void EditorPageDesktop::installOpener()
{
    BookPage::setEditorOpener([](const Book &book, std::optional<QString> articleId, std::optional<QString> key) {
        start(book, std::move(articleId), std::move(key));
    });
}

QCoro::Task<> EditorPageDesktop::toggleRightArea(EditorRightAreaType type)
{
    Setting<EditorRightAreaType> &setting = SettingUtils::editorRightAreaType();
    // Choosing the type already shown stores Hide; choosing another stores that type directly,
    // without passing through Hide. Only the setting is written here: the panel and the width of
    // the area follow its change signal, connected in onBuild and watched in buildRightArea.
    co_await setting.setValue(setting.getValue() == type ? EditorRightAreaType::Hide : type);
}

void EditorPageDesktop::onInit()
{
    if (!m_bookLogic)
        return;
    // This and the search below are started without waiting for each other. The search opens its
    // tab only after a query and a delay, and checks then what is still there.
    TaskUtils::fireAndForget(m_bookLogic->recoverLastOpenStatus(), QStringLiteral("reopening the tabs of a book"));
    TaskUtils::fireAndForget(openSearchArticle(), QStringLiteral("opening a found chapter"));
    // On the application object the filter sees key presses before the widgets do, wherever the
    // focus is. It therefore meets one press several times on its way, which startsDelivery sorts
    // out.
    qApp->installEventFilter(this);
    // After a replacement in the whole book the tabs would show texts that are no longer the stored ones: the
    // screen closes, on the next turn, once the replacement has finished with the book's logic.
    connect(
        m_bookLogic, &BookLogic::closeRequested, this, [this] { OvNavigator::back(this); }, Qt::QueuedConnection);
}

void EditorPageDesktop::onDispose()
{
    qApp->removeEventFilter(this);
    if (m_bookLogic)
        m_bookLogic->findBarLogic()->hide();
}

QCoro::Task<> EditorPageDesktop::openSearchArticle()
{
    // Both a chapter and a search key are needed; a screen opened with only a chapter id does
    // nothing here.
    if (!m_articleId || !m_searchKey || !m_bookLogic)
        co_return;
    // Taken before the first co_await: once the coroutine has been suspended, members may be
    // touched only after self is found alive, and the id and key must not depend on the screen at
    // all.
    const QPointer<EditorPageDesktop> self(this);
    const QString id = *m_articleId;
    const QString key = *m_searchKey;
    const QString bookId = m_bookLogic->bookId();
    const std::optional<Article> row = co_await ArticleHelper::queryById(id);
    // A deleted chapter, or one of another book, opens nothing.
    if (!self || !row || row->isDeleted() || row->bookId != bookId)
        co_return;
    // The screen can be closed during this wait as well, so self and the logic are checked a
    // second time below.
    co_await QCoro::sleepFor(std::chrono::milliseconds(searchOpenDelayMs));
    if (!self || !m_bookLogic)
        co_return;
    m_bookLogic->openTabPage(*row, false);
    TagLogic *current = m_bookLogic->curTagLogic().value();
    // Without a current tab there is nothing to search in, and the find bar stays as it was.
    if (!current)
        co_return;
    FindBarLogic *findBar = m_bookLogic->findBarLogic();
    findBar->show();
    findBar->findText().set(key);
    // The title and the text have separate controllers, and the key may stand in either, so both
    // are searched.
    current->titleController()->find(key);
    current->textController()->find(key);
}

bool EditorPageDesktop::eventFilter(QObject *watched, QEvent *event)
{
    // The order of the tests matters. The event type comes first because startsDelivery casts to
    // QKeyEvent; startsDelivery comes before the tests of the logic and of visibility because it
    // records each stop, and a skipped stop would make the next one be compared with an outdated
    // one.
    if (event->type() == QEvent::KeyPress && startsDelivery(watched, event) && m_bookLogic && isVisible())
        m_bookLogic->keyHandler(*static_cast<QKeyEvent *>(event));
    // The press is not consumed for the logic's sake: it goes on to its widget unless the base
    // class stops it.
    return OvStatefulView::eventFilter(watched, event);
}

// Tells whether this press is newly sent, rather than passed on from the stop before. Example: a
// press arrives at the window (true), goes to the text field (false, the last stop was a window)
// and, if the field ignores it, to the field's parent (false, the parent of the last stop). If
// another press with the same address and time is then sent straight to the field, the field is
// not the parent of the last stop, so the answer is true again.
bool EditorPageDesktop::startsDelivery(QObject *watched, const QEvent *event)
{
    // Consecutive presses may come in the same object with the same time (an input method hands keys on from one
    // place, within one millisecond), so neither tells two presses apart; the way a press travels does. A press
    // from the window system starts at its window; one sent to a widget starts there.
    const quint64 time = static_cast<const QKeyEvent *>(event)->timestamp();
    bool sameDelivery = false;
    // A window always counts as a start, and so does a press with no known earlier stop.
    if (event == m_lastKey && time == m_lastKeyTimestamp && m_lastStop && !watched->isWindowType()) {
        const auto *last = qobject_cast<const QWidget *>(m_lastStop);
        sameDelivery = m_lastStop->isWindowType() || (last && last->parentWidget() == watched);
    }
    // Recorded for repeated stops too, so the climb from parent to parent is followed one step at
    // a time. The event's address is kept only for comparison, as the event itself does not
    // outlive its delivery.
    m_lastKey = event;
    m_lastKeyTimestamp = time;
    m_lastStop = watched;
    return !sameDelivery;
}

// Brings new colours to the existing widgets. The body and the tab views are handed colours that
// they keep, so they must be told; the bars and lines drawn here read the settings while painting
// and need only an update. The pointers are null until onBuild has made the widgets.
void EditorPageDesktop::applyLook()
{
    if (m_body)
        m_body->setBorderColor(borderColor());
    if (m_tabViews)
        m_tabViews->setPlaceholderColor(editorFontColor());
    const auto children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->update();
    update();
}

void EditorPageDesktop::resizeEvent(QResizeEvent *event)
{
    OvStatefulView::resizeEvent(event);
    // The background lies in no layout, so nothing else here would fit it to the screen's new
    // size.
    if (m_background)
        m_background->setGeometry(rect());
}

// Made without a parent; the layout it is added to gives it one. Only the thickness is fixed, so
// the layout stretches the line along its length.
QWidget *EditorPageDesktop::line(bool horizontal)
{
    auto *box = new BorderLine;
    if (horizontal)
        box->setFixedHeight(1);
    else
        box->setFixedWidth(1);
    return box;
}

QWidget *EditorPageDesktop::onBuild()
{
    // The screen is built once: its open editors must survive a change of the look, which only repaints.
    for (const bool dark : {false, true}) {
        // The settings of both modes are followed, because the mode can change while the screen
        // stays open; applyLook then reads the one in force.
        connect(&SettingEditorBarColor::setting(dark).observable(), &ObservableBase::changed, this,
            &EditorPageDesktop::applyLook);
        connect(&SettingEditorBorderColor::setting(dark).observable(), &ObservableBase::changed, this,
            &EditorPageDesktop::applyLook);
    }
    connect(&OvThemeUtils::appTheme(), &ObservableBase::changed, this, &EditorPageDesktop::applyLook);
    connect(
        &SettingUtils::editorFontColor().observable(), &ObservableBase::changed, this, &EditorPageDesktop::applyLook);
    connect(&SettingUtils::editorFontColorDark().observable(), &ObservableBase::changed, this,
        &EditorPageDesktop::applyLook);

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The tab strip and the title bar lie on one area, so both are veiled alike.
    auto *top = new EditorBarArea(EditorBarArea::Kind::Bar, m_background);
    top->setObjectName(QStringLiteral("editorTopBars"));
    m_tabBar = new EditorTabBarDesktop(m_bookLogic);
    top->addContent(m_tabBar);
    top->addContent(buildTitleBar());
    column->addWidget(top);
    column->addWidget(line(true));
    // C++ does not fix the order in which these three arguments are evaluated, so none of the
    // build methods may rely on another having run.
    m_body = new EditorPageDesktopBody(buildLiftArea(), buildCenterArea(), buildRightArea());
    m_body->setObjectName(QStringLiteral("editorBody"));
    m_body->setBorderColor(borderColor());
    // The only stretch in the column: the body takes the height that the bars and lines leave.
    column->addWidget(m_body, 1);
    column->addWidget(line(true));
    column->addWidget(buildBottomBar());

    const QPointer<EditorPageDesktopBody> body = m_body;
    const QPointer<BookLogic> logic = m_bookLogic;
    // The stored width and the visibility are passed on separately, so hiding the catalogue does
    // not overwrite its width.
    auto applyLeft = [body, logic] {
        if (body && logic)
            body->setLeftWidth(SettingEditorBar::getLeftAreaWidth(), logic->isShowLeftArea().value());
    };
    auto applyRight = [body] {
        if (body)
            body->setRightWidth(SettingEditorBar::getRightAreaWidth(),
                SettingUtils::editorRightAreaType().getValue() != EditorRightAreaType::Hide);
    };
    connect(&SettingEditorBar::leftAreaWidth().observable(), &ObservableBase::changed, m_body, applyLeft);
    if (m_bookLogic)
        connect(&m_bookLogic->isShowLeftArea(), &ObservableBase::changed, m_body, applyLeft);
    connect(&SettingEditorBar::rightAreaWidth().observable(), &ObservableBase::changed, m_body, applyRight);
    connect(&SettingUtils::editorRightAreaType().observable(), &ObservableBase::changed, m_body, applyRight);
    // The signals report only later changes; without these two calls the body would not get the
    // stored widths at the start.
    applyLeft();
    applyRight();

    // Each drag step stores the width at once; the start width is the one stored when the step arrives.
    connect(m_body, &EditorPageDesktopBody::leftDragged, m_body, [](qreal dx) {
        // Only the setting is written; the body gets its new width through the change signal and
        // applyLeft. The right side works the same way through applyRight.
        TaskUtils::fireAndForget(SettingEditorBar::setLeftAreaWidth(
                                     SettingEditorBar::draggedLeftWidth(SettingEditorBar::getLeftAreaWidth(), dx)),
            QStringLiteral("width of the catalogue area"));
    });
    connect(m_body, &EditorPageDesktopBody::rightDragged, m_body, [](qreal dx) {
        TaskUtils::fireAndForget(SettingEditorBar::setRightAreaWidth(
                                     SettingEditorBar::draggedRightWidth(SettingEditorBar::getRightAreaWidth(), dx)),
            QStringLiteral("width of the panel area"));
    });
    connect(m_body, &EditorPageDesktopBody::leftReset, m_body, [] {
        TaskUtils::fireAndForget(SettingEditorBar::setLeftAreaWidth(SettingEditorBar::defAreaWidth),
            QStringLiteral("width of the catalogue area"));
    });
    connect(m_body, &EditorPageDesktopBody::rightReset, m_body, [] {
        TaskUtils::fireAndForget(SettingEditorBar::setRightAreaWidth(SettingEditorBar::defAreaWidth),
            QStringLiteral("width of the panel area"));
    });
    return page;
}

QWidget *EditorPageDesktop::buildTitleBar()
{
    // The title bar keeps the callback, so it holds the screen weakly and does nothing once the
    // screen is gone.
    const QPointer<EditorPageDesktop> self(this);
    return new EditorTitleBarDesktop(m_bookLogic, [self] {
        if (self)
            self->leave();
    });
}

void EditorPageDesktop::leave()
{
    TaskUtils::fireAndForget(leaveAsked(QPointer<EditorPageDesktop>(this)), QStringLiteral("leaving the editor"));
}

// Takes the pointer as a parameter, which is copied into the coroutine's frame, so it can still be
// tested after the screen has been destroyed.
QCoro::Task<> EditorPageDesktop::leaveAsked(QPointer<EditorPageDesktop> self)
{
    // A chapter whose text is not stored closes only as the writer chooses.
    const QPointer<BookLogic> logic = self ? self->m_bookLogic : nullptr;
    // A refusal leaves the screen open. With no logic there is nothing to ask, and the screen
    // closes.
    if (logic && !co_await logic->mayCloseEditor())
        co_return;
    // The screen may have been closed while the question was open; going back then would concern
    // some other page.
    if (!self)
        co_return;
    // Not awaited, so a slow sync does not hold up the closing.
    TaskUtils::fireAndForget(SyncUtils::pushSync(false), QStringLiteral("sync on leaving the editor"));
    OvNavigator::back(self);
}

QWidget *EditorPageDesktop::buildLiftArea()
{
    auto *area = new EditorBarArea(EditorBarArea::Kind::Catalogue, m_background);
    area->setObjectName(QStringLiteral("editorLeftArea"));
    const QPointer<BookLogic> logic = m_bookLogic;
    // Hidden, the catalogue is taken away; shown again, it is built afresh and reveals the current chapter.
    area->addContent(new OvObx([logic](OvObx &obx) -> QWidget * {
        if (!logic || !obx.watch(logic->isShowLeftArea()))
            return nullptr;
        return new CatalogView(logic->editorCatalogLogic(), false);
    }));
    return area;
}

QWidget *EditorPageDesktop::buildCenterArea()
{
    auto *centre = new QWidget;
    centre->setObjectName(QStringLiteral("editorCentre"));
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *findArea = new EditorBarArea(EditorBarArea::Kind::Bar, m_background);
    findArea->setObjectName(QStringLiteral("editorFindArea"));
    auto *findBar = new FindReplaceBar(m_bookLogic);
    findBar->setOnMeasuredArea();
    findArea->addContent(findBar);
    // The find bar keeps colours of its own in its fields, so a repaint alone would not bring them
    // up to date after a new measurement.
    connect(findArea, &EditorBarArea::colorsChanged, findBar, &FindReplaceBar::restyle);
    layout->addWidget(findArea);
    m_tabViews = new EditorPageDesktopTabViews(m_bookLogic);
    // Set once here because applyLook runs only when a colour changes.
    m_tabViews->setPlaceholderColor(editorFontColor());
    layout->addWidget(m_tabViews, 1);
    layout->addWidget(new QuickInputBar);
    return centre;
}

QWidget *EditorPageDesktop::buildRightArea()
{
    // A plain box, unlike the other areas: the bar colour is painted without measuring the
    // background or laying a veil.
    auto *area = new BarBox;
    area->setObjectName(QStringLiteral("editorRightArea"));
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    const QPointer<BookLogic> logic = m_bookLogic;
    // A change of the type drops the shown panel and builds the new one.
    auto *panel = new OvObx([logic](OvObx &obx) -> QWidget * {
        const EditorRightAreaType type = obx.watch(SettingUtils::editorRightAreaType().observable());
        EditorRightArea::Options options;
        // History is the one type here that needs the book's logic; any other type passed in gives
        // EditorMoreDesktop.
        options.buildOther = [logic](EditorRightAreaType other) -> QWidget * {
            if (other == EditorRightAreaType::History)
                return new EditorHistoryDesktop(logic);
            return new EditorMoreDesktop;
        };
        options.onBottomSpaceStored = [](BookLogic *book) {
            // With no book or no current tab, nothing is scrolled.
            if (TagLogic *tab = book ? book->curTagLogic().value() : nullptr)
                tab->scrollToBottom();
        };
        return EditorRightArea::buildPanel(type, logic, options);
    });
    panel->setObjectName(QStringLiteral("editorRightPanel"));
    layout->addWidget(panel);
    return area;
}

QWidget *EditorPageDesktop::buildBottomBar()
{
    auto *bar = new EditorBarArea(EditorBarArea::Kind::Bar, m_background);
    bar->setObjectName(QStringLiteral("editorBottomBar"));
    bar->setFixedHeight(bottomBarHeight);
    auto *content = new QWidget;
    new OvDragToMove(content);
    bar->addContent(content);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 20, 0);
    row->addStretch(1);
    const QPointer<BookLogic> logic = m_bookLogic;
    row->addWidget(new OvObx([logic](OvObx &obx) -> QWidget * {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("editorWordCount"));
        label->setTextFormat(Qt::PlainText);
        // In the bar's text colour, which the area keeps readable over the background.
        label->setFont(OvFontUtils::scaled(12));
        // Watched first, so a switch of tabs rebuilds the label and the watches below move to the
        // new tab. With no tab the label is still returned, only without text.
        TagLogic *tag = logic ? obx.watch(logic->curTagLogic()) : nullptr;
        if (tag) {
            // The label reads these; the region follows each of them.
            obx.watch(SettingUtils::isOnlyTextMode().observable());
            obx.watch(tag->article());
            obx.watch(tag->selectWordsBean());
            label->setText(tag->getWordsNumShow());
        }
        return label;
    }));
    return bar;
}

namespace {

// The shelf and the search open books in this screen from the start of the program.
void installEditorOpener()
{
    EditorPageDesktop::installOpener();
}

} // namespace

// Runs when the application object is created, before there is a navigator. That is early enough,
// since only the function is stored and start looks up the navigator at each opening.
Q_COREAPP_STARTUP_FUNCTION(installEditorOpener)
