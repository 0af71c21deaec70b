/*
 * Lays out the sign-in form from small painted widgets and passes the user's actions to
 * LoginPageLogic, which holds the state. start() pushes a new page inside a dialog and then hands
 * the logic its route. onBuild() sets up the fixed frame with two live regions: the method list or
 * phone form, and the agreement row; the phone form nests a third for the resend label. Taps set
 * observables or start the logic's coroutines, and a region that watches a changed value builds
 * its widgets again. The text controllers belong to the logic, so they outlive each form that
 * shows them.
 */
#include "pages/login_page/login_page.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/http/urls.h"
#include "core/utils/open_utils.h"
#include "core/utils/task_utils.h"
#include "pages/login_page/login_page_logic.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// The leading FF of the constant is its alpha, which fromRgba reads, so the colour is opaque.
const QColor accentColor = QColor::fromRgba(LoginPage::accent);

// A picture from the assets in a fixed box, optionally tinted; a click calls onTap.
class AssetButton final : public QWidget
{
public:
    // The box is the clickable area and the picture is what is drawn inside it, so a small icon
    // can have a large target. An empty onTap makes a plain picture without the hand cursor.
    AssetButton(QString asset, QSize box, QSizeF picture, QColor tint, std::function<void()> onTap)
        : m_asset(std::move(asset))
        , m_picture(picture)
        , m_tint(tint)
        , m_onTap(std::move(onTap))
    {
        setFixedSize(box);
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Centres the picture in the box: the 20 px close icon in its 46 px box starts at (46 -
        // 20) / 2 = 13 px from the left and the top.
        const QRectF target(QPointF((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2), m_picture);
        OvAssets::paint(p, target, m_asset, m_tint);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that was pressed even when the pointer has left it,
        // so the position is tested: dragging off the button before letting go cancels the click.
        if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    QString m_asset;
    QSizeF m_picture;
    QColor m_tint;
    std::function<void()> m_onTap;
};

// The agreement tick: a ring, filled green with a white check while ticked; shown at 0.8 of its 20 px.
class AgreementCheck final : public QWidget
{
public:
    // The state is fixed for the life of the widget. A change of the tick is shown by building a
    // new AgreementCheck, not by updating this one.
    AgreementCheck(bool ticked, QColor ring, std::function<void()> onTap)
        : m_ticked(ticked)
        , m_ring(ring)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("loginAgreementCheck"));
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
    }
    bool ticked() const { return m_ticked; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The ring is 16 px wide in a 24 px widget, which leaves 4 px on each side that still take
        // the click.
        const qreal side = 20 * 0.8;
        const QRectF box(QPointF((width() - side) / 2, (height() - side) / 2), QSizeF(side, side));
        if (m_ticked) {
            p.setPen(Qt::NoPen);
            p.setBrush(accentColor);
            p.drawEllipse(box);
            QPainterPath check;
            // The three points are fractions of the side, so the check scales with it. At 16 px
            // they lie at about (4.3, 8.3), (7.0, 10.9) and (11.8, 5.8) inside the box.
            check.moveTo(box.left() + side * 0.27, box.top() + side * 0.52);
            check.lineTo(box.left() + side * 0.44, box.top() + side * 0.68);
            check.lineTo(box.left() + side * 0.74, box.top() + side * 0.36);
            p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(check);
        } else {
            p.setPen(QPen(m_ring, 1.2));
            p.setBrush(Qt::NoBrush);
            // A pen is drawn centred on its path, so the ring is moved in by half of its 1.2 px
            // width. Its outer edge then matches that of the filled disc and the size doesn't jump
            // when ticked.
            p.drawEllipse(box.adjusted(0.6, 0.6, -0.6, -0.6));
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap flips the observable that this widget's row is built from, and the row is then
        // replaced. Keep the call last and touch no member after it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    bool m_ticked;
    QColor m_ring;
    std::function<void()> m_onTap;
};

// A thin rule across the width.
QWidget *rule(QColor color)
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A plain child widget doesn't paint its Window colour unless this is set; without it the rule
    // would be invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return line;
}

// Makes a one-line label without a parent; the layout it is added to takes it over. With an empty
// onTap it is given no click action.
OvText *text(const QString &content, qreal size, QColor color, int weight = 400, std::function<void()> onTap = {})
{
    OvTextOptions options;
    options.fontSize = size;
    options.color = color;
    options.fontWeight = weight;
    options.maxLines = 1;
    options.onTap = std::move(onTap);
    return new OvText(content, options);
}

OvTextField *digitField(OvTextEditingController *controller, int length, const QString &hint, const OvBaseTheme &c)
{
    // The controller comes from the caller and must outlive the field. The form passes those of
    // the logic.
    auto *field = new OvTextField(controller);
    field->setMaxLines(1);
    field->setMaxLength(length);
    // The filters limit what can be entered to digits up to the given length, for pasted text as
    // well as typed keys. Whether the number is a plausible one is checked later, by the logic.
    field->setInputFilters({OvInputFilters::singleLine(), OvInputFilters::onlyCharacters(QStringLiteral("0123456789")),
        OvInputFilters::maxLength(length)});
    OvTextStyle style;
    style.fontSize = 17;
    style.color = c.text33;
    field->setTextStyle(style);
    OvInputDecoration decoration;
    decoration.hintText = hint;
    OvTextStyle hintStyle;
    hintStyle.fontSize = 14;
    hintStyle.color = c.hintC8;
    decoration.hintStyle = hintStyle;
    // The field shows no frame or fill of its own in either focus state; the form draws a rule
    // under each row instead.
    decoration.borderWidth = 0;
    decoration.borderColor = QColor(Qt::transparent);
    decoration.focusedBorderColor = QColor(Qt::transparent);
    decoration.fillColor = QColor(Qt::transparent);
    field->setDecoration(decoration);
    field->setBoxHeight(40);
    return field;
}

void openSitePage(const char *path)
{
    // The path is appended as it stands, so it has to bring its own leading slash, as both callers
    // do.
    OpenUtils::openBrowser(Urls::website().toString() + QLatin1String(path));
}

} // namespace

// The logic is a child of the page and is deleted with it, so m_logic is valid for as long as the
// page is.
LoginPage::LoginPage(QWidget *parent)
    : OvStatefulView(parent)
    , m_logic(new LoginPageLogic(this))
{
    setObjectName(QStringLiteral("loginPage"));
}

OvRoute *LoginPage::start()
{
    // Tested before any widget is created, so nothing has to be deleted when there is no window.
    if (!DialogUtils::navigator())
        return nullptr;
    auto *page = new LoginPage;
    page->setFixedHeight(boxHeight);
    OvDialogOptions options;
    options.width = dialogWidth;
    options.padding = QMarginsF();
    auto *dialog = new OvDialog(page, options);
    dialog->setObjectName(QStringLiteral("loginDialog"));
    DialogUtils::CenterOptions center;
    center.isDismissible = false;
    OvRoute *route = DialogUtils::pushCenterDialog(dialog, center);
    // The route exists only after the push, so the logic learns it last. The close icon and the
    // sign-in read it when they need it, not while the page is built.
    page->m_logic->setRoute(route);
    return route;
}

void LoginPage::onInit()
{
    m_logic->checkInstall();
}

void LoginPage::onDispose()
{
    // Stops the one-second timer, so no tick goes on updating the label of a view that has been
    // disposed of.
    m_logic->cancelCountdown();
}

QWidget *LoginPage::onBuild()
{
    const OvBaseTheme c = colors();
    // The lambdas hold the page weakly and test it before use, because a raw pointer would dangle
    // if one of them ran after the page was deleted.
    QPointer<LoginPage> self(this);
    auto *root = new QWidget;
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(14, 0, 0, 0);
    auto *close = new AssetButton(
        QStringLiteral("assets/icons/ic_common_close.png"), QSize(46, 46), QSizeF(20, 20), c.text33, [self] {
            // The page, its route and the navigator are each tested, since the layer may already
            // be on its way out when the click arrives. Only this route is removed.
            if (self && self->m_logic->route() && self->m_logic->route()->navigator())
                self->m_logic->route()->navigator()->removeRoute(self->m_logic->route());
        });
    close->setObjectName(QStringLiteral("loginClose"));
    top->addWidget(close);
    top->addStretch(1);
    column->addLayout(top);

    // The logo is chosen while building, so a change between light and dark shows only after the
    // page is built again.
    const QString logo = OvThemeUtils::isDarkMode() ? QStringLiteral("assets/logos/logo_text_center_dark.png")
                                                    : QStringLiteral("assets/logos/logo_text_center.png");
    auto *logoBox = new QWidget;
    auto *logoLayout = new QVBoxLayout(logoBox);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    // Without an onTap this button only paints, and its invalid colour leaves the logo without a
    // tint.
    auto *picture = new AssetButton(logo, QSize(126, 112), QSizeF(126, 112), QColor(), {});
    picture->setObjectName(QStringLiteral("loginLogo"));
    logoLayout->addWidget(picture, 0, Qt::AlignCenter);
    // Shares the free height 2 to 3 with the region below. With a 46 px top row, a 24 px agreement
    // row and the 10 px margin, 470 of the 550 px remain, roughly 188 for the logo and 282 for the
    // form.
    column->addWidget(logoBox, 2);

    LoginPageLogic *logic = m_logic;
    // Watching phoneFormShown ties just this region to it, so switching between the two views
    // leaves the logo and the agreement row alone. The builder has to return a widget, hence the
    // empty one when the page is gone.
    auto *lower = new OvObx([self, logic](OvObx &obx) -> QWidget * {
        if (!self)
            return new QWidget;
        return obx.watch(logic->phoneFormShown) ? self->buildPhoneForm() : self->buildMethods();
    });
    column->addWidget(lower, 3);
    column->addWidget(buildAgreement());
    return root;
}

QWidget *LoginPage::buildMethods()
{
    const OvBaseTheme c = colors();
    LoginPageLogic *logic = m_logic;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("loginMethods"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(30, 10, 30, 0);
    column->setSpacing(0);
    auto *caption = new QHBoxLayout;
    caption->setSpacing(10);
    caption->addWidget(rule(c.dividerE8), 1, Qt::AlignVCenter);
    caption->addWidget(text(QStringLiteral("登录方式"), 15, c.text99));
    caption->addWidget(rule(c.dividerE8), 1, Qt::AlignVCenter);
    column->addLayout(caption);
    column->addSpacing(46);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // One row per button, shown in this order. A new method needs a row here and a case in the
    // logic's switch.
    const struct
    {
        LoginType type;
        const char *asset;
        QString label;
        const char *name;
    } methods[] = {
        {LoginType::Qq, "assets/icons/ic_login_page_qq.png", QStringLiteral("QQ"), "loginQq"},
        {LoginType::Wx, "assets/icons/ic_login_page_wx.png", QStringLiteral("微信"), "loginWx"},
        {LoginType::Phone, "assets/icons/ic_login_page_phone.png", QStringLiteral("手机号"), "loginPhone"},
    };
    // Equal stretches stand before, between and after the buttons. In the 240 px left by the
    // margins, three 48 px buttons leave four gaps of 24 px.
    row->addStretch(1);
    for (const auto &m : methods) {
        auto *button = new QWidget;
        auto *stack = new QVBoxLayout(button);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        // Copied because the tap runs long after the table and the loop variable are gone.
        const LoginType type = m.type;
        // The icon and its label share this action, so a click on either starts the same method.
        const auto tap = [logic, type] { logic->onTapLoginButton(type); };
        auto *icon = new AssetButton(QString::fromLatin1(m.asset), QSize(48, 48), QSizeF(48, 48), QColor(), tap);
        icon->setObjectName(QString::fromLatin1(m.name));
        stack->addWidget(icon, 0, Qt::AlignHCenter);
        auto *label = text(m.label, 13, c.text66, 400, tap);
        stack->addWidget(label, 0, Qt::AlignHCenter);
        row->addWidget(button);
        row->addStretch(1);
    }
    column->addLayout(row);
    column->addStretch(1);
    return box;
}

QWidget *LoginPage::buildPhoneForm()
{
    const OvBaseTheme c = colors();
    LoginPageLogic *logic = m_logic;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("loginPhoneForm"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(30, 0, 30, 0);
    column->setSpacing(0);

    // A controller shows in one field at a time, and a rebuild makes the new form before the old one goes: the
    // old fields go first (a rebuild for a change of colours, or the form shown again).
    delete m_phoneField;
    // On the first build both pointers are null, and deleting null does nothing.
    delete m_codeField;

    auto *phoneRow = new QHBoxLayout;
    phoneRow->setSpacing(8);
    phoneRow->addWidget(new AssetButton(
        QStringLiteral("assets/icons/ic_login_input_phone.png"), QSize(20, 20), QSizeF(20, 20), QColor(), {}));
    OvTextField *phone = digitField(logic->phone(), LoginPageLogic::phoneLength, QStringLiteral("请输入您的手机号"), c);
    phone->setObjectName(QStringLiteral("loginPhoneField"));
    // Recorded so that the next build can delete this field before its controller goes to a new
    // one.
    m_phoneField = phone;
    phone->setAutofocus(true);
    phoneRow->addWidget(phone, 1);
    column->addLayout(phoneRow);
    column->addWidget(rule(c.dividerE8));
    column->addSpacing(14);

    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(8);
    codeRow->addWidget(new AssetButton(
        QStringLiteral("assets/icons/ic_login_input_captcha.png"), QSize(20, 20), QSizeF(20, 20), QColor(), {}));
    OvTextField *code = digitField(logic->code(), LoginPageLogic::codeLength, QStringLiteral("请输入短信验证码"), c);
    code->setObjectName(QStringLiteral("loginCodeField"));
    m_codeField = code;
    codeRow->addWidget(code, 1);
    // Enter in the number field goes on to the code, as the Next key of a phone keyboard does.
    connect(phone, &OvTextField::submitted, code, [code] { code->edit()->setFocus(Qt::TabFocusReason); });
    // A region of its own, because the countdown changes every second: only this label is rebuilt,
    // while the fields beside it keep their focus and cursor.
    auto *send = new OvObx([logic](OvObx &obx) -> QWidget * {
        const OvBaseTheme colors = obx.colors();
        // Zero means that no countdown runs, and the label then offers to send a code.
        const int left = obx.watch(logic->countdown);
        // While the countdown runs the label takes the click and does nothing with it.
        OvText *label = left < 1
            ? text(QStringLiteral("获取验证码"), 14, accentColor, 400,
                [logic] { TaskUtils::fireAndForget(logic->sendSmsCaptcha(), QStringLiteral("text-message code")); })
            : text(QStringLiteral("重新获取%1秒").arg(left), 14, colors.text99, 400, [] {});
        label->setObjectName(QStringLiteral("loginSendCode"));
        return label;
    });
    codeRow->addWidget(send, 0, Qt::AlignVCenter);
    column->addLayout(codeRow);
    column->addWidget(rule(c.dividerE8));
    column->addSpacing(35);

    OvTextOptions loginOptions;
    loginOptions.fontSize = 15;
    loginOptions.color = QColor(Qt::white);
    loginOptions.textAlign = Qt::AlignHCenter;
    loginOptions.alignment = Qt::AlignCenter;
    loginOptions.boxHeight = 36;
    loginOptions.backgroundColor = accentColor;
    loginOptions.pressBackgroundColor = accentColor.darker(115);
    // Half of the 36 px height, which makes the ends of the button full half circles.
    loginOptions.borderRadius = 18;
    // A second click during a running request does nothing, because the logic returns at once
    // while its busy flag is set.
    loginOptions.onTap
        = [logic] { TaskUtils::fireAndForget(logic->login(LoginType::Phone), QStringLiteral("sign-in")); };
    auto *login = new OvText(QStringLiteral("登录"), loginOptions);
    login->setObjectName(QStringLiteral("loginSubmit"));
    column->addWidget(login);
    column->addSpacing(20);
    // Only the observable is changed; the region in onBuild() reacts by showing the methods again.
    // A running countdown goes on meanwhile.
    auto *other
        = text(QStringLiteral("其他登录方式"), 13, accentColor, 700, [logic] { logic->phoneFormShown.set(false); });
    other->setObjectName(QStringLiteral("loginOtherMethods"));
    column->addWidget(other, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QWidget *LoginPage::buildAgreement()
{
    LoginPageLogic *logic = m_logic;
    return new OvObx([logic](OvObx &obx) -> QWidget * {
        const OvBaseTheme c = obx.colors();
        const bool ticked = obx.watch(logic->agreementTicked);
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addStretch(1);
        layout->setAlignment(Qt::AlignVCenter);
        // The click reads the value at that moment instead of the captured one, so it always flips
        // the current state.
        layout->addWidget(new AgreementCheck(
            ticked, c.text99, [logic] { logic->agreementTicked.set(!logic->agreementTicked.value()); }));
        layout->addWidget(text(QStringLiteral("已阅读并同意"), 12, c.text66));
        // The two policy names are separate labels with their own action: a click opens the page
        // in the browser and leaves the tick unchanged.
        auto *privacy
            = text(QStringLiteral("《隐私政策》"), 12, accentColor, 700, [] { openSitePage("/page/agreement.html"); });
        privacy->setObjectName(QStringLiteral("loginPrivacyLink"));
        layout->addWidget(privacy);
        auto *terms = text(
            QStringLiteral("《用户服务协议》"), 12, accentColor, 700, [] { openSitePage("/page/agreementUser.html"); });
        terms->setObjectName(QStringLiteral("loginTermsLink"));
        layout->addWidget(terms);
        // Together with the stretch at the start this keeps the row centred.
        layout->addStretch(1);
        return row;
    });
}
