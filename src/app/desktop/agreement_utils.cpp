#include "desktop/agreement_utils.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_view/ov_stateless_view.h"

namespace {

// The consent dialog: a card with the policy text and the two buttons.
class AgreementDialog final : public OvStatelessView
{
public:
    AgreementDialog(std::function<void()> onAgree, std::function<void()> onRefuse)
        : m_onAgree(std::move(onAgree))
        , m_onRefuse(std::move(onRefuse))
    {
        setObjectName(QStringLiteral("agreementDialog"));
        setFixedWidth(400);
    }

protected:
    QWidget *onBuild() override
    {
        const OvBaseTheme c = colors();
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(20, 30, 20, 30);
        layout->setSpacing(10);
        const auto label = [&](const QString &text, qreal size, int weight) {
            auto *l = new QLabel(text);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
            l->setFont(OvFontUtils::px(size, weight));
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, c.text33);
            l->setPalette(p);
            return l;
        };
        layout->addWidget(label(QStringLiteral("隐私政策"), 19, 700), 0, Qt::AlignHCenter);
        layout->addSpacing(20);
        layout->addWidget(label(QStringLiteral("欢迎使用我们的产品和服务！"), 16.5, 400));
        layout->addWidget(
            label(QStringLiteral("本软件尊重并保护所有使用服务用户的个人隐私权。使用之前，请您认真阅读并理解我们的"
                                 "《隐私政策》和《用户服务协议》。"),
                16.5, 400));
        layout->addWidget(label(QStringLiteral("如您同意，请点击“同意并继续”开始接受我们的服务。"), 16.5, 400));
        layout->addSpacing(20);
        const auto button = [&](const QString &text, const QString &name, const QColor &bg, const QColor &fg) {
            auto *b = new QPushButton(text);
            b->setObjectName(name);
            b->setFixedHeight(44);
            b->setCursor(Qt::PointingHandCursor);
            b->setFont(OvFontUtils::px(15, 500));
            b->setStyleSheet(
                QStringLiteral("QPushButton { border: none; border-radius: 22px; background: %1; color: %2; }")
                    .arg(bg.name(QColor::HexArgb), fg.name(QColor::HexArgb)));
            return b;
        };
        QPushButton *agree = button(QStringLiteral("同意并继续"), QStringLiteral("agreementAgree"), c.theme, c.textFF);
        QPushButton *refuse = button(QStringLiteral("拒绝"), QStringLiteral("agreementRefuse"), c.buttonEE, c.text66);
        layout->addWidget(agree);
        layout->addSpacing(6);
        layout->addWidget(refuse);
        connect(agree, &QPushButton::clicked, this, [this] {
            TaskUtils::fireAndForget(
                agreeThenClose(QPointer<AgreementDialog>(this), m_onAgree), QStringLiteral("consent"));
        });
        connect(refuse, &QPushButton::clicked, this, [this] {
            if (m_onRefuse)
                m_onRefuse();
        });
        return content;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(path, colors().cardFF);
    }

private:
    static QCoro::Task<> agreeThenClose(QPointer<AgreementDialog> dialog, std::function<void()> onAgree)
    {
        co_await SettingUtils::isAgreeAgreement().setValue(true);
        if (!dialog)
            co_return;
        OvNavigator::back(dialog);
        if (onAgree)
            onAgree();
    }

    std::function<void()> m_onAgree;
    std::function<void()> m_onRefuse;
};

} // namespace

void AgreementUtils::check(std::function<void()> onAgree, std::function<void()> onRefuse)
{
    if (SettingUtils::isAgreeAgreement().getValue()) {
        if (onAgree)
            onAgree();
        return;
    }
    OvNavigator *navigator = App::navigatorKey()->currentState();
    if (!navigator)
        return;
    OvRouteOptions options;
    options.dismissible = false;
    navigator->pushLayer(
        OvRouteKind::CenterDialog, new AgreementDialog(std::move(onAgree), std::move(onRefuse)), options);
}
