/*
 * Asks for the privacy consent unless the setting already holds it. check() either runs the agree
 * callback directly or pushes an AgreementDialog that owns both callbacks. Pressing agree starts a
 * coroutine that stores the setting, closes the dialog and then runs the callback, in that order.
 * The policy links carry only page paths, which pageAddress() completes with the website's address
 * when they are clicked.
 */
#include "desktop/agreement_utils.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/http/urls.h"
#include "core/setting/setting_utils.h"
#include "core/utils/open_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_view/ov_stateless_view.h"

namespace {

constexpr qreal bodySize = 16.5;

QLabel *plainLabel(const QString &text, qreal size, int weight, const QColor &color)
{
    auto *label = new QLabel(text);
    // Plain text keeps Qt from guessing the format and reading markup into the string.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(OvFontUtils::px(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The paragraph with the two links. Its text is the program's own, so it may be rich text; the links are
// handled here and never handed to the label's own opener.
QLabel *linkParagraph(const QColor &color)
{
    // Qt's style text wants the colour without alpha: 0xFF009BEE becomes "#009bee".
    const QString link = QColor::fromRgba(AgreementUtils::linkColor).name(QColor::HexRgb);
    const auto anchor = [&](const char *path, const QString &text) {
        return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none\">%3</a>")
            .arg(QString::fromLatin1(path), link, text);
    };
    // The line height is a whole number of pixels: 16.5 * 1.6 = 26.4, rounded to 26.
    const QString html = QStringLiteral("<p style=\"line-height:%1px; margin:0\">").arg(qRound(bodySize * 1.6))
        + QStringLiteral("本软件尊重并保护所有使用服务用户的个人隐私权。使用之前，请您认真阅读并理解我们的")
        + anchor(AgreementUtils::privacyPath, QStringLiteral("《隐私政策》")) + QStringLiteral("和")
        + anchor(AgreementUtils::userAgreementPath, QStringLiteral("《用户服务协议》")) + QStringLiteral("。</p>");
    auto *label = new QLabel(html);
    label->setObjectName(QStringLiteral("agreementLinks"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    // With this off, a click arrives as linkActivated. The href is a bare path such as
    // "/page/agreement.html", which could not be opened without the website in front.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setFont(OvFontUtils::px(bodySize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString &path) {
        // Only our two pages, whatever the label reports.
        if (path == QLatin1String(AgreementUtils::privacyPath)
            || path == QLatin1String(AgreementUtils::userAgreementPath))
            OpenUtils::openBrowser(AgreementUtils::pageAddress(path));
    });
    return label;
}

QPushButton *pillButton(const QString &text, const QString &name, const QColor &background, const QColor &foreground)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setFixedHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(OvFontUtils::px(15, 500));
    // The radius is half the fixed height of 44, which makes the ends round; change the two
    // together. HexArgb keeps a theme colour's transparency.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: 22px; background: %1; color: %2; }")
            .arg(background.name(QColor::HexArgb), foreground.name(QColor::HexArgb)));
    return button;
}

// The consent dialog: the policy text and the two buttons on the stock dialog card.
class AgreementDialog final : public OvStatelessView
{
public:
    AgreementDialog(std::function<void()> onAgree, std::function<void()> onRefuse)
        : m_onAgree(std::move(onAgree))
        , m_onRefuse(std::move(onRefuse))
    {
        setObjectName(QStringLiteral("agreementDialog"));
    }

protected:
    // Builds the title, the text and the stacked buttons with the theme's colours as they are at
    // this moment, and returns them as one OvDialog.
    QWidget *onBuild() override
    {
        const OvBaseTheme c = colors();
        auto *header = plainLabel(QStringLiteral("隐私政策"), 19, 700, c.text33);
        header->setObjectName(QStringLiteral("agreementTitle"));
        header->setAlignment(Qt::AlignHCenter);

        auto *body = new QWidget;
        // Its height follows its width; the wrapped texts' own minimum would make the dialog scroll for nothing.
        body->setMinimumSize(1, 1);
        auto *layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 30, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(plainLabel(QStringLiteral("欢迎使用我们的产品和服务！"), bodySize, 400, c.text33));
        layout->addWidget(linkParagraph(c.text33));
        layout->addWidget(
            plainLabel(QStringLiteral("如您同意，请点击“同意并继续”开始接受我们的服务。"), bodySize, 400, c.text33));

        auto *footer = new QWidget;
        auto *buttons = new QVBoxLayout(footer);
        buttons->setContentsMargins(0, 30, 0, 0);
        buttons->setSpacing(16);
        QPushButton *agree
            = pillButton(QStringLiteral("同意并继续"), QStringLiteral("agreementAgree"), c.theme, c.textFF);
        QPushButton *refuse
            = pillButton(QStringLiteral("拒绝"), QStringLiteral("agreementRefuse"), c.buttonEE, c.text66);
        buttons->addWidget(agree);
        buttons->addWidget(refuse);
        connect(agree, &QPushButton::clicked, this, [this] {
            // Storing is asynchronous, so a second press while it runs would store again and run
            // the callback twice. The flag is cleared only when storing fails.
            if (m_agreeing)
                return;
            m_agreeing = true;
            TaskUtils::fireAndForget(
                agreeThenClose(QPointer<AgreementDialog>(this), m_onAgree), QStringLiteral("consent"));
        });
        // Nothing closes the dialog or sets a flag here, so each press calls the callback again;
        // closing the program or window is left to it.
        connect(refuse, &QPushButton::clicked, this, [this] {
            if (m_onRefuse)
                m_onRefuse();
        });

        OvDialogOptions options;
        options.header = header;
        options.footer = footer;
        options.padding = QMarginsF(20, 30, 20, 30);
        return new OvDialog(body, options);
    }

private:
    // Static, with a guarded pointer and its own copy of the callback, because the dialog may be
    // destroyed while the setting is being stored and no member may be touched after that.
    static QCoro::Task<> agreeThenClose(QPointer<AgreementDialog> dialog, std::function<void()> onAgree)
    {
        try {
            co_await SettingUtils::isAgreeAgreement().setValue(true);
        } catch (...) {
            // Not stored: the dialog stays and can be answered again.
            if (dialog)
                dialog->m_agreeing = false;
            // Passed on so that the failure reaches the task's caller instead of looking like a
            // stored consent.
            throw;
        }
        // The dialog went away meanwhile: the callback is not run, but the consent is stored, so
        // the next check() goes straight through.
        if (!dialog)
            co_return;
        // Closed before the callback, so whatever the callback shows does not appear under or
        // beside the consent dialog.
        DialogUtils::close(dialog);
        if (onAgree)
            onAgree();
    }

    std::function<void()> m_onAgree;
    std::function<void()> m_onRefuse;
    bool m_agreeing = false;
};

} // namespace

void AgreementUtils::check(std::function<void()> onAgree, std::function<void()> onRefuse)
{
    // On this path the callback runs inside check(), before it returns; on the other it runs later
    // from the event loop. Callers must cope with both.
    if (SettingUtils::isAgreeAgreement().getValue()) {
        if (onAgree)
            onAgree();
        return;
    }
    OvCenterDialogOptions options;
    options.isDismissible = false;
    DialogUtils::pushCenterDialog(new AgreementDialog(std::move(onAgree), std::move(onRefuse)), options);
}

QString AgreementUtils::pageAddress(const QString &path)
{
    // The two parts are joined as they are, so the path has to bring its leading slash.
    return Urls::website().toString() + path;
}
