#pragma once

#include <functional>

#include <QString>

#include "widgets/ov_view/ov_stateful_view.h"

// Page 4 of the main window, "设置": the application lock, the version with the update check and the release
// notes, the policy pages and how to reach the makers.
class SettingPageDesktop final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingPageDesktop)

public:
    static constexpr quint32 updateColor = 0xFFFFB11C;
    static constexpr const char *wechatAccount = "墨舟写作";

    explicit SettingPageDesktop(QWidget *parent = nullptr);

    // "墨舟 for Linux v<version>".
    static QString versionText();

    // A round choice mark and its label; a tap anywhere on it runs the handler.
    static QWidget *buildRadio(bool selected, const QString &label, std::function<void()> onTap);

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildItem(QWidget *content, bool centred, const QString &title);
    QWidget *buildLockRow();
    QWidget *buildVersionRow();
    QWidget *buildPolicyRow();
    QWidget *buildAboutRow();
};
