#pragma once

#include <functional>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "widgets/ov_theme/ov_base_theme.h"

class OvDialogButton;

// The button rows at the foot of the stock dialogs, 48 high under a rule in borderF4.
class OvDialogFooter final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvDialogFooter)

public:
    static constexpr int rowHeight = 48;

    // "取消" (text66) and the confirm button side by side in equal shares, a 1 px divider between them.
    static OvDialogFooter *twoButtons(const OvBaseTheme &colors, qreal ruleWidth, std::function<void()> onCancel,
        const QString &confirmText, QColor confirmColor, std::function<void()> onConfirm);
    // One full-width button in text33.
    static OvDialogFooter *oneButton(
        const OvBaseTheme &colors, qreal ruleWidth, const QString &text, std::function<void()> onTap);

    QSize sizeHint() const override { return {200, rowHeight}; }
    // From here on Enter and Return (the keypad's Enter too) press the confirm button, the only one of a one-button
    // row, while the footer's dialog is the top layer. A key held down since before does not.
    void pressConfirmOnEnter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    OvDialogFooter(QColor rule, qreal ruleWidth);
    void watchLayerKeys();

    QColor m_rule;
    qreal m_ruleWidth;
    OvDialogButton *m_confirm = nullptr;
    bool m_pressConfirmOnEnter = false;
    QPointer<QWidget> m_watchedLayer;
};
