/*
 * Turns the controller's position into widgets, and user input into positions. Drags, keys, the
 * wheel and the animation only set the controller; its positionChanged then calls place, which
 * alone lays out the pages, so movement is drawn the same way whatever caused it. Items are built
 * on demand for the one or two pages in sight and dropped once out of sight. A new page list from
 * the logic ends a running turn or drag.
 */
#include "pages/reader_page/reader_pager.h"

#include <cmath>

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include "core/font/font_setting_utils.h"
#include "core/setting/setting_utils.h"
#include "pages/reader_page/reader_item_page.h"
#include "pages/reader_page/reader_logic.h"
#include "pages/reader_page/reader_page_controller.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// The shadow beside the sliding page: darkest at its left edge, with alpha 0x22 (34 of 255), and
// fading to clear at the right.
class ShadowStrip final : public QWidget
{
public:
    explicit ShadowStrip(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("readerPageShadow"));
        // The strip lies above the pages, so presses must pass through it to what is below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor::fromRgba(0x22000000));
        gradient.setColorAt(1, QColor::fromRgba(0x00000000));
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

ReaderPager::ReaderPager(ReaderLogic *logic, QWidget *parent)
    : QWidget(parent)
    , m_logic(logic)
    , m_shadow(new ShadowStrip(this))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("readerPager"));
    setFocusPolicy(Qt::StrongFocus);
    m_shadow->hide();
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Only a running animation may move the position; a value reported while it is stopped, for
    // instance while its start and end are being set, must not.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_logic && m_animation->state() == QAbstractAnimation::Running)
            m_logic->pageController()->setPosition(value.toDouble());
    });
    // Comes when the animation runs to its end, not when stop() cuts it short. It makes sure that
    // the position ends exactly on the whole target, which the logic needs to check the window.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_logic)
            m_logic->pageController()->setPosition(m_animationTarget);
    });
    connect(&logic->pageBeans(), &ObservableBase::changed, this, &ReaderPager::windowChanged);
    connect(logic->pageController(), &ReaderPageController::positionChanged, this, &ReaderPager::place);
    // The look of the pages: colours, background, size and spacing show at once, with the pages' old cut.
    const QList<const ObservableBase *> looks{
        &SettingUtils::readerFontSize().observable(),
        &SettingUtils::readerRowSpacing().observable(),
        &SettingUtils::readerStyle().observable(),
        &SettingUtils::isReaderDarkMode().observable(),
        &SettingUtils::ovFontWeight().observable(),
        &SettingUtils::editorFontColor().observable(),
        &SettingUtils::editorFontColorDark().observable(),
        &OvThemeUtils::appTheme(),
        &FontSettingUtils::editorFontFamily(),
        &FontSettingUtils::defaultFontFamily(),
    };
    for (const ObservableBase *look : looks)
        connect(look, &ObservableBase::changed, this, &ReaderPager::rebuildItems);
}

ReaderItemPage *ReaderPager::topItem() const
{
    return m_top;
}

ReaderItemPage *ReaderPager::underItem() const
{
    return m_under;
}

// Only looks up; unlike itemFor it builds nothing.
ReaderItemPage *ReaderPager::itemAt(int index) const
{
    if (!m_logic || index < 0 || index >= m_logic->pageBeans().size())
        return nullptr;
    return m_items.value(m_logic->pageBeans().at(index).get());
}

// The map is keyed by the page object's raw address and does not keep the page alive. A new window
// empties the map, so an address that memory hands out again cannot lead to an old item.
ReaderItemPage *ReaderPager::itemFor(int index)
{
    if (!m_logic || index < 0 || index >= m_logic->pageBeans().size())
        return nullptr;
    const ReaderPageRef &page = m_logic->pageBeans().at(index);
    QPointer<ReaderItemPage> &item = m_items[page.get()];
    if (!item)
        item = new ReaderItemPage(m_logic, page, this);
    return item;
}

void ReaderPager::windowChanged()
{
    // A turn under way counts in the old window's places: it ends where it stands, and the logic shows the page.
    m_animation->stop();
    // The rest of a drag still held is ignored until the next press, because its starting position
    // belonged to the old window.
    m_pressed = false;
    m_dragging = false;
    rebuildItems();
}

void ReaderPager::rebuildItems()
{
    // Deletion is deferred, since this runs from signals and an item may still be in use; hiding
    // it at once keeps the old look from showing until then.
    for (const QPointer<ReaderItemPage> &item : std::as_const(m_items)) {
        if (item)
            item->deleteLater();
        if (item)
            item->hide();
    }
    m_items.clear();
    place();
}

// At position 2.25 and a width of 400, index is 2 and t is 0.25: page 2 lies at x = -100, page 3
// at 0, and the shadow at 300, the right edge of page 2. At a whole position t is 0, so there is
// no second page and no shadow.
void ReaderPager::place()
{
    if (!m_logic)
        return;
    const double position = m_logic->pageController()->position();
    const int index = int(std::floor(position));
    const double t = position - index;
    ReaderItemPage *top = itemFor(index);
    ReaderItemPage *under = t > 0 ? itemFor(index + 1) : nullptr;
    // Only the pages in sight stay built.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (!it.value() || (it.value() != top && it.value() != under)) {
            if (it.value())
                it.value()->deleteLater();
            if (it.value())
                it.value()->hide();
            // erase gives the next entry, so the iterator is advanced by hand only in the other
            // branch.
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    m_top = top;
    m_under = under;
    const int w = width();
    // The stacking depends on the order of these blocks: the page beneath is lowered, the sliding
    // page raised, and the shadow raised last so that it ends on top.
    if (under) {
        under->setGeometry(0, 0, w, height());
        under->show();
        under->lower();
    }
    if (top) {
        top->setGeometry(int(std::lround(-t * w)), 0, w, height());
        top->show();
        top->raise();
    }
    if (under) {
        m_shadow->setGeometry(int(std::lround((1 - t) * w)), 0, shadowWidth, height());
        m_shadow->show();
        m_shadow->raise();
    } else {
        m_shadow->hide();
    }
}

// Only lays the items out again; the text keeps its cut.
void ReaderPager::resizeEvent(QResizeEvent *)
{
    place();
}

void ReaderPager::animateTo(double target)
{
    if (!m_logic)
        return;
    const double from = m_logic->pageController()->position();
    m_animation->stop();
    // Stored before the start, because the finished handler and the keys read it.
    m_animationTarget = target;
    if (from == target) {
        m_logic->pageController()->setPosition(target);
        return;
    }
    m_animation->setStartValue(from);
    m_animation->setEndValue(target);
    // The time shrinks with the distance left: half a page takes 130 ms, a whole one 260, and a
    // tenth would take 26 but is held at 60.
    m_animation->setDuration(std::max(60, int(turnDurationMs * std::min(1.0, std::abs(target - from)))));
    m_animation->start();
}

void ReaderPager::turnTo(int index)
{
    if (!m_logic || index < 0 || index >= m_logic->pageBeans().size())
        return;
    // A turn goes one page at a time from where the pager stands.
    const double from = m_logic->pageController()->position();
    // From page 2 to page 6 the pager first jumps to 5 and then turns once; from 6 back to 2 it
    // jumps to 3.
    if (std::abs(index - from) > 1)
        m_logic->pageController()->setPosition(index > from ? index - 1 : index + 1);
    animateTo(index);
}

void ReaderPager::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_logic) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press catches a running turn where it stands, so the position kept below can be a
    // fraction.
    m_animation->stop();
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    m_pressPosition = m_logic->pageController()->position();
    event->accept();
}

void ReaderPager::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !m_logic || width() <= 0)
        return;
    const qreal dx = event->position().x() - m_pressPos.x();
    if (!m_dragging && std::abs(dx) < dragStartDistance)
        return;
    m_dragging = true;
    // One drag reaches at most one page to either side of the page nearest to the press, and never
    // leaves the window. Pressed at position 2 and dragged 100 to the left at a width of 400, it
    // gives 2 + 0.25 = 2.25.
    const double base = std::round(m_pressPosition);
    const double last = double(m_logic->pageBeans().size() - 1);
    double position = m_pressPosition - dx / width();
    position = std::clamp(position, std::max(0.0, base - 1), std::min(last, base + 1));
    m_logic->pageController()->setPosition(std::max(0.0, position));
}

void ReaderPager::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton || !m_logic)
        return;
    m_pressed = false;
    if (!m_dragging) {
        // The press stopped a turn halfway: it is finished to the nearest page and does not count
        // as a tap.
        if (m_logic->pageController()->isTurning())
            animateTo(std::round(m_logic->pageController()->position()));
        else
            tap(event->position());
        return;
    }
    m_dragging = false;
    const double base = std::round(m_pressPosition);
    // Measured from the whole page, not from the press. With base 2, letting go at 2.2 turns to
    // page 3, at 2.1 goes back to 2, and at 1.8 turns to 1.
    const double moved = m_logic->pageController()->position() - base;
    double target = base;
    if (moved > turnThreshold)
        target = base + 1;
    else if (moved < -turnThreshold)
        target = base - 1;
    target = std::clamp(target, 0.0, std::max(0.0, double(m_logic->pageBeans().size() - 1)));
    animateTo(target);
}

void ReaderPager::tap(QPointF pos)
{
    // Taps arrive only while no page is turning, so the top item lies at the pager's origin and
    // the point needs no shift.
    if (m_top && m_top->headerHitRect().contains(pos)) {
        Q_EMIT closeRequested();
        return;
    }
    m_logic->showFunctionView();
}

void ReaderPager::keyPressEvent(QKeyEvent *event)
{
    if (!m_logic) {
        QWidget::keyPressEvent(event);
        return;
    }
    // While a turn runs, keys count from its target, so quick presses add up. On the way from 2 to
    // 3, at 2.3, another Right asks for page 4: the pager jumps to 3 and turns on from there.
    const int current
        = int(std::round(m_animation->state() == QAbstractAnimation::Running ? m_animationTarget
                                                                             : m_logic->pageController()->position()));
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        turnTo(current - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        turnTo(current + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ReaderPager::wheelEvent(QWheelEvent *event)
{
    // Wheel steps during a turn are swallowed, so a burst of them does not pile up turns.
    if (!m_logic || m_animation->state() == QAbstractAnimation::Running) {
        event->accept();
        return;
    }
    // The sideways delta counts only when there is no vertical one; a negative delta goes to the
    // next page.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0)
        return;
    const int current = int(std::round(m_logic->pageController()->position()));
    turnTo(delta < 0 ? current + 1 : current - 1);
    event->accept();
}
