/*
 * Draws the lock screen and passes keypad clicks to LockPageLogic, which holds the typed digits
 * and the error flag. A click calls pressKey(), which changes those values, and the OvObx watching
 * them builds the prompt and dots anew. Keyboard input ends in the same methods through the
 * logic's application-wide event filter. The logic needs the page's route, both to tell whether
 * keys are meant for the lock and to remove the layer, so start() or onInit() has to supply it.
 */
#include "pages/lock_page/lock_page.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/logic/logic_utils.h"
#include "pages/lock_page/lock_page_logic.h"
#include "pages/lock_page/lock_utils.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_container/ov_scroll_column.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_image/ov_rounded_asset.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_title_bar/ov_drag_to_move.h"
#include "widgets/ov_title_bar/ov_windows_control_bar.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

const QString backgroundAsset = QStringLiteral("assets/images/img_app_lock_bg.png");
const QString logoAsset = QStringLiteral("assets/logos/logo_round.png");
const QColor promptError = QColor(0xff, 0x4d, 0x4f);

// The picture behind everything, stretched over the window.
class LockBackground final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Stretched to cover the whole window, whatever its shape: the picture's middle stays in view.
        const QSizeF picture(1200, 800);
        // The larger ratio wins, so the picture overflows in one direction rather than leaving a
        // gap. A 1600 by 800 window gives ratios 1.33 and 1, so the picture becomes 1600 by 1067
        // and about 133 px are cut off at the top and at the bottom.
        const qreal scale = qMax(width() / picture.width(), height() / picture.height());
        const QSizeF size = picture * scale;
        const QRectF cover(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        // When the picture can't be painted, a plain dark fill takes its place, so the white text
        // stays readable.
        if (!OvAssets::paint(p, cover, backgroundAsset))
            p.fillRect(rect(), QColor(0x2b, 0x3a, 0x55));
    }
};

// A key of the keypad: a digit in a circle, or a word in a rounded box.
class LockKey final : public QAbstractButton
{
public:
    LockKey(const QString &label, bool isDigit, QWidget *parent = nullptr)
        : QAbstractButton(parent)
        , m_isDigit(isDigit)
    {
        setText(label);
        // Digit keys get distinct names, such as lockKey5; the word keys share one.
        setObjectName(isDigit ? QStringLiteral("lockKey") + label : QStringLiteral("lockAction"));
        setCursor(Qt::PointingHandCursor);
        // Clicking a key leaves the keyboard focus where it was; a focused button would also be
        // clicked by Space.
        setFocusPolicy(Qt::NoFocus);
        // A digit takes clicks on its whole 100 px square, though the circle drawn while it is
        // held is only 64 px wide.
        setFixedSize(100, isDigit ? 100 : 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_isDigit) {
            const QRectF circle(QPointF(rect().center()) - QPointF(32, 32), QSizeF(64, 64));
            if (isDown()) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0, 0, 0, 77));
                p.drawEllipse(circle);
            }
            QFont font = OvFontUtils::px(23, QFont::Bold);
            // The second family is used where the first isn't available.
            font.setFamilies({QStringLiteral("font_din_alternate_bold"), OvFontUtils::interfaceFamily()});
            p.setFont(font);
        } else {
            if (isDown()) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, 77));
                p.drawRoundedRect(QRectF(rect()).adjusted(10, 0, -10, 0), 6, 6);
            }
            p.setFont(OvFontUtils::px(15));
        }
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_isDigit;
};

// The four dots: filled for each digit typed.
class LockDots final : public QWidget
{
public:
    // The count is fixed for the widget's life; a new count comes with a new widget from the OvObx
    // in LockPage::onBuild().
    explicit LockDots(int filled, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_filled(filled)
    {
        setObjectName(QStringLiteral("lockDots"));
        setFixedSize(LockUtils::passwordLength * 28, 12);
    }
    int filled() const { return m_filled; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The loop runs over the code's length, not over m_filled: a digit typed on after a wrong
        // code makes the count one too large, and the row then just shows as full.
        for (int i = 0; i < LockUtils::passwordLength; ++i) {
            // Each dot sits in the middle of a 28 px slot: for i = 2 the slot runs from 56 to 84
            // and the dot from 66 to 74.
            const QRectF dot(10 + i * 28, 2, 8, 8);
            p.setPen(QPen(Qt::white, 1.1));
            p.setBrush(i < m_filled ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
            p.drawEllipse(dot);
        }
    }

private:
    int m_filled;
};

// The lock screen's layers: background, the centred column, the drag strip and the window buttons.
class LockBody final : public QWidget
{
public:
    LockBody(QWidget *background, QWidget *column, QWidget *dragStrip, QWidget *controls)
        : m_background(background)
        , m_column(column)
        , m_dragStrip(dragStrip)
        , m_controls(controls)
    {
        // The order sets the stacking, as a later child lies above an earlier one. The window
        // buttons must come last, or the drag strip, which overlaps them, would take their clicks.
        for (QWidget *w : {background, column, dragStrip, controls})
            w->setParent(this);
    }

protected:
    // There is no layout here because the layers overlap; each one is placed by hand at every
    // resize.
    void resizeEvent(QResizeEvent *) override
    {
        m_background->setGeometry(rect());
        m_column->setGeometry(rect());
        m_dragStrip->setGeometry(0, 0, width(), 40);
        const QSize s = m_controls->sizeHint();
        // Keeps the buttons 5 px from the top and right edges at their preferred size.
        m_controls->setGeometry(width() - s.width() - 5, 5, s.width(), s.height());
    }

private:
    QWidget *m_background;
    QWidget *m_column;
    QWidget *m_dragStrip;
    QWidget *m_controls;
};

QWidget *buildKeypad(LockPageLogic *logic)
{
    auto *pad = new QWidget;
    pad->setFixedWidth(300);
    auto *grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const QList<int> digits{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < digits.size(); ++i) {
        auto *key = new LockKey(QString::number(digits.at(i)), true);
        // The logic is the connection's context object, so the connection ends with it and the raw
        // pointer in the lambda is not used afterwards.
        QObject::connect(key, &QAbstractButton::clicked, logic, [logic, d = digits.at(i)] { logic->pressKey(d); });
        // Three keys to a row: digit 6 has index 5 and lands in row 1, column 2.
        grid->addWidget(key, i / 3, i % 3, Qt::AlignCenter);
    }
    auto *zero = new LockKey(QStringLiteral("0"), true);
    QObject::connect(zero, &QAbstractButton::clicked, logic, [logic] { logic->pressKey(0); });
    // Row 3, column 1 is the cell below 8; the cells beside it stay empty.
    grid->addWidget(zero, 3, 1, Qt::AlignCenter);
    auto *forget = new LockKey(QStringLiteral("忘记密码"), false);
    QObject::connect(forget, &QAbstractButton::clicked, logic, [logic] {
        // The callback is handed over to be called later, when the lock screen may be gone
        // already, hence the guarded pointer.
        LockUtils::onClickForgetPassword([logic = QPointer<LockPageLogic>(logic)] {
            if (logic)
                logic->closeLockScreen();
        });
    });
    auto *clear = new LockKey(QStringLiteral("清除"), false);
    QObject::connect(clear, &QAbstractButton::clicked, logic, [logic] { logic->clear(); });
    grid->addWidget(forget, 4, 0, Qt::AlignCenter);
    grid->addWidget(clear, 4, 2, Qt::AlignCenter);
    for (int r = 0; r < 4; ++r)
        grid->setRowMinimumHeight(r, 100);
    return pad;
}

} // namespace

LockPage::LockPage(QWidget *parent)
    : OvStatefulView(parent)
    , m_logic(LogicUtils::put(new LockPageLogic, this))
{
    setObjectName(QStringLiteral("lockPage"));
}

OvRoute *LockPage::start()
{
    OvNavigator *navigator = DialogUtils::navigator();
    if (!navigator)
        return nullptr;
    auto *page = new LockPage;
    // Above every ordinary layer, also those opened after it (a start-up notice, a sync message).
    OvRouteOptions options;
    options.tier = OvRouteTier::Lock;
    OvRoute *route = navigator->push(new OvRoute(OvRouteKind::Page, page, options));
    // Without a route the logic ignores the keyboard and can't take the layer away after a right
    // code.
    if (page->m_logic)
        page->m_logic->setRoute(route);
    return route;
}

void LockPage::onInit()
{
    // Serves a page that came onto its layer without start(); a route already set is kept.
    if (m_logic && !m_logic->route())
        m_logic->setRoute(OvNavigator::routeOf(this));
}

QWidget *LockPage::onBuild()
{
    LockPageLogic *logic = m_logic;
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(0);
    // This stretch and the equal one after the keypad centre the content vertically.
    layout->addStretch(1);
    layout->addWidget(new OvRoundedAsset(logoAsset, QSize(72, 72), 8), 0, Qt::AlignHCenter);
    layout->addSpacing(30);
    // Only the prompt and dots sit inside the observer, so the keypad isn't rebuilt in the middle
    // of a click when a digit changes them.
    layout->addWidget(new OvObx([logic](OvObx &obx) -> QWidget * {
        const bool wrong = obx.watch(logic->error);
        auto *prompt = new QWidget;
        auto *l = new QVBoxLayout(prompt);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(15);
        auto *text = new QLabel(wrong ? QStringLiteral("密码错误") : QStringLiteral("请输入密码"));
        text->setObjectName(QStringLiteral("lockPrompt"));
        text->setFont(OvFontUtils::px(15.5));
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, wrong ? promptError : QColor(Qt::white));
        text->setPalette(pal);
        l->addWidget(text, 0, Qt::AlignHCenter);
        l->addWidget(new LockDots(int(obx.watch(logic->typed).size())), 0, Qt::AlignHCenter);
        return prompt;
    }),
        0, Qt::AlignHCenter);
    layout->addSpacing(30);
    layout->addWidget(buildKeypad(logic), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    QScrollArea *column = OvScrollColumn::wrap(inner);

    auto *dragStrip = new QWidget;
    new OvDragToMove(dragStrip);
    auto *body = new LockBody(new LockBackground, column, dragStrip, new OvWindowsControlBar(false));
    OvPageOptions options;
    options.doubleBackExitApp = true;
    // The same colour as the fill LockBackground falls back on.
    options.backgroundColor = QColor(0x2b, 0x3a, 0x55);
    return new OvPage(body, options);
}
