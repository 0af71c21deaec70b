#pragma once

#include <QColor>
#include <QList>

#include "pages/editor_setting_page/editor_base_dialog.h"

// The right-area panel "更多设置": the typesetting, input, word-count and opening settings of the editor, each
// stored and applied at once. The body is rebuilt whenever one of them changes.
class EditorMoreDesktop final : public EditorBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorMoreDesktop)

public:
    // The section headings' size, bold, before the interface factor.
    static constexpr double headingFontSize = 12.5;

    explicit EditorMoreDesktop(QWidget *parent = nullptr);

    QString getTitle() const override { return QStringLiteral("更多设置"); }

protected:
    QWidget *buildWidgets() override;

private:
    // A bold heading in the colour and its rows.
    static QWidget *buildGroup(const QList<QWidget *> &items, const QString &title, QColor headingColor);
};
